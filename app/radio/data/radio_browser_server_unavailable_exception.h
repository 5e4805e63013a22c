#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// No server could be chosen, or every attempt of one request got an answer that could not
// be read; then the text is that of the last such answer.
class RadioBrowserServerUnavailableException : public RadioException, public LocalizedError {
public:
    explicit RadioBrowserServerUnavailableException(const QString& lastError = {});
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
