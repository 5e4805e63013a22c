#pragma once

#include "custom_content/data/custom_content_exception.h"
#include "extensions/localized_error.h"

#include <QStringList>

// An import that went on past items it could not take: one line per item, with its reason.
// Its message names only the first few, so that it can be shown whatever the count.
class CustomContentImportException : public CustomContentException, public LocalizedError {
public:
    explicit CustomContentImportException(QStringList lines);

    // Every line, for a list that shows them all.
    const QStringList& lines() const { return lines_; }
    // Lines named in the message; the rest are counted.
    static constexpr qsizetype shownLines = 5;
    // failedToImport, then the first lines, each elided, and how many more there are.
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    QStringList lines_;
};
