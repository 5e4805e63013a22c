#pragma once

#include "extensions/localized_error.h"

#include <stdexcept>

// A feed took longer than its limit to load and parse.
class FindEpisodesTimeoutException : public std::runtime_error, public LocalizedError {
public:
    FindEpisodesTimeoutException()
        : std::runtime_error("Timeout while fetching episodes for the podcast") {}
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
