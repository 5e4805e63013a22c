#pragma once

#include "extensions/localized_error.h"

#include <QString>

#include <stdexcept>

// The online lyrics service did not answer in time.
class FetchOnlineLyricsTimeoutException : public std::runtime_error, public LocalizedError {
public:
    explicit FetchOnlineLyricsTimeoutException(const QString& message);
    const QString& message() const { return message_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    QString message_;
};
