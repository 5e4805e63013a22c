#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// Asking the resolver for the directory's servers failed. The text is fixed; the cause is
// kept for the log.
class LookUpRadioBrowserHostsException : public RadioException, public LocalizedError {
public:
    explicit LookUpRadioBrowserHostsException(QString cause = {});
    const QString& cause() const { return cause_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    QString cause_;
};
