/*
 * Words an import that found nothing to take: the English text is fixed at construction for
 * what(), the localized one is chosen from the stored kind when shown.
 */
#include "custom_content/data/custom_content_nothing_found_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

CustomContentNothingFoundException::CustomContentNothingFoundException(Kind kind)
    : CustomContentException(kind == Kind::feeds ? u"No podcast feed found in the file."_s
                                                 : u"No station found in the file."_s),
      kind_(kind) {}

QString CustomContentNothingFoundException::localizedMessage(const AppLocalizations& l10n) const {
    return kind_ == Kind::feeds ? l10n.noFeedFoundInFile() : l10n.noStationFoundInFile();
}
