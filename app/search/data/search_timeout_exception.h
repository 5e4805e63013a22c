#pragma once

#include "extensions/localized_error.h"

#include <stdexcept>

// A search that gave no answer within its time; the request itself goes on unheard.
class SearchTimeoutException : public std::runtime_error, public LocalizedError {
public:
    SearchTimeoutException()
        : std::runtime_error(
              "The search is taking longer than usual. This might be due to a server issue or a "
              "problem with your internet connection.") {}
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
