#pragma once

#include "extensions/localized_error.h"

#include <stdexcept>
#include <string>

// A network picture could not be loaded: refused address, network failure, time-out,
// too large, or bytes that are not a picture. A server's error status is kept: it is what the
// user is told.
class ImageLoadException : public std::runtime_error, public LocalizedError {
public:
    explicit ImageLoadException(const std::string& what, int status = 0)
        : std::runtime_error(what), status_(status) {}
    // The HTTP error status of the answer, else 0.
    int status() const { return status_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    int status_;
};
