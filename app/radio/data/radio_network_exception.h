#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// A request to the resolver or a directory server got no answer: refused, reset, unknown
// host, TLS failure or no progress within the transfer time-out. Never moves a call to
// another server: the next one would most likely fail the same way.
class RadioNetworkException : public RadioException, public LocalizedError {
public:
    explicit RadioNetworkException(const QString& text, bool timedOut = false)
        : RadioException(text), timedOut_(timedOut) {}
    bool timedOut() const { return timedOut_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    bool timedOut_;
};
