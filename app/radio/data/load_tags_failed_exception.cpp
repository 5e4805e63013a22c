/*
 * Supplies the texts of a failed tag load: the English one appends the cause, while the translated
 * one leaves it out.
 */
#include "radio/data/load_tags_failed_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

LoadTagsFailedException::LoadTagsFailedException(const QString& cause)
    : RadioException(
          u"An error occurred while loading radio tags, the server might be unavailable: "_s +
          cause) {}

QString LoadTagsFailedException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.radioBrowserLoadingTagsFailed();
}
