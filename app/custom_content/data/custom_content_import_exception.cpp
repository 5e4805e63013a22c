#include "custom_content/data/custom_content_import_exception.h"

#include "extensions/string_x.h"
#include "l10n/app_localizations.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The first lines and how many more: an import of 200,000 failing feeds gives as many lines,
// which no label can lay out.
QString importFailureSummary(const QStringList& lines, const QString& header,
                             const std::function<QString(qsizetype)>& more) {
    qsizetype left = 0;
    QStringList shown =
        StringExtension::firstLines(lines, CustomContentImportException::shownLines, &left);
    if (left > 0) shown.append(more(left));
    return header + u'\n' + shown.join(u'\n');
}

}  // namespace

CustomContentImportException::CustomContentImportException(QStringList lines)
    : CustomContentException(
          importFailureSummary(lines, u"Failed to import the following files:"_s,
                               [](qsizetype n) { return u"… and %1 more"_s.arg(n); })),
      lines_(std::move(lines)) {}

QString CustomContentImportException::localizedMessage(const AppLocalizations& l10n) const {
    return importFailureSummary(lines_, l10n.failedToImport(),
                                [&l10n](qsizetype n) { return l10n.andCountMore(int(n)); });
}
