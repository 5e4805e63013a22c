#pragma once

#include "extensions/localized_error.h"
#include "radio/data/radio_exception.h"

// Loading the tag list failed; the text ends with the cause's.
class LoadTagsFailedException : public RadioException, public LocalizedError {
public:
    explicit LoadTagsFailedException(const QString& cause);
    QString localizedMessage(const AppLocalizations& l10n) const override;
};
