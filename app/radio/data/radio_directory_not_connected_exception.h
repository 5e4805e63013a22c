#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// A request found no connection right after connecting.
class RadioDirectoryNotConnectedException : public RadioException, public LocalizedError {
public:
    RadioDirectoryNotConnectedException();
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
