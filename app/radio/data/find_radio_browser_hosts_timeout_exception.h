#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// Discovery of the directory's servers ran out of time.
class FindRadioBrowserHostsTimeoutException : public RadioException, public LocalizedError {
public:
    FindRadioBrowserHostsTimeoutException();
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
