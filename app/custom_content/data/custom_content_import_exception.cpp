#include "custom_content/data/custom_content_import_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

CustomContentImportException::CustomContentImportException(QStringList lines)
    : CustomContentException(u"Failed to import the following files:\n"_s + lines.join(u'\n')),
      lines_(std::move(lines)) {}

QString CustomContentImportException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.failedToImport() + u'\n' + lines_.join(u'\n');
}
