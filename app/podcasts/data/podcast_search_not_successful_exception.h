/*
 * Defines an exception with two texts: a fixed English one from what(), and a translated one that
 * localizedMessage looks up in the localizations it is handed.
 */
#pragma once

#include "extensions/localized_error.h"

#include <stdexcept>

// The directory answered, but not with a result.
class PodcastSearchNotSuccessfulException : public std::runtime_error, public LocalizedError {
public:
    PodcastSearchNotSuccessfulException()
        : std::runtime_error(
              "This podcast search was not successfull, are you connected to the internet? If "
              "yes this might be a server issue.") {}
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
