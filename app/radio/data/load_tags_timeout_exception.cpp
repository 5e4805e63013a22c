/*
 * Supplies the texts of a tag load that ran out of time; neither carries a cause, and the
 * translated one is looked up on demand.
 */
#include "radio/data/load_tags_timeout_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

LoadTagsTimeoutException::LoadTagsTimeoutException()
    : RadioException(
          u"Loading radio tags takes longer than usual. Are you connected to the internet? If yes, this might be a server issue."_s) {
}

QString LoadTagsTimeoutException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.radioBrowserLoadingTagsTimeouted();
}
