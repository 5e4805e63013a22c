#pragma once

#include "custom_content/data/custom_content_exception.h"
#include "extensions/localized_error.h"

#include <QStringList>

// An import that went on past items it could not take: one line per item, with its reason.
class CustomContentImportException : public CustomContentException, public LocalizedError {
public:
    explicit CustomContentImportException(QStringList lines);

    const QStringList& lines() const { return lines_; }
    // failedToImport, then the lines.
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    QStringList lines_;
};
