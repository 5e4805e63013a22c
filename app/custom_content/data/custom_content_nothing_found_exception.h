#pragma once

#include "custom_content/data/custom_content_exception.h"
#include "extensions/localized_error.h"

// A file that was read but names nothing to import: no podcast feed, no station. Said as a
// failure, so that an import that took nothing does not end as a success.
class CustomContentNothingFoundException : public CustomContentException, public LocalizedError {
public:
    enum class Kind { feeds, stations };
    explicit CustomContentNothingFoundException(Kind kind);

    Kind kind() const { return kind_; }
    // noFeedFoundInFile or noStationFoundInFile.
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    Kind kind_;
};
