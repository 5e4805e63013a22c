#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// One attempt to load the tag list ran out of time.
class LoadTagsTimeoutException : public RadioException, public LocalizedError {
public:
    LoadTagsTimeoutException();
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
