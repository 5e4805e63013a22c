#pragma once

#include "extensions/localized_error.h"

#include <QString>

#include <stdexcept>

// A feed or directory request that failed. The text of a failed name lookup holds
// "Failed host lookup", which the shared error sentences key on.
class PodcastFailedException : public std::runtime_error, public LocalizedError {
public:
    enum class Kind { hostLookup, httpStatus, network, parse, refused };

    PodcastFailedException(Kind kind, QString message, int status = 0);

    Kind kind() const { return kind_; }
    // The HTTP status of an httpStatus failure, else 0.
    int status() const { return status_; }
    QString message() const { return QString::fromStdString(what()); }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    Kind kind_;
    int status_;
};
