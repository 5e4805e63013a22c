/*
 * Shows the user the server's error status if there is one, else the exception's text.
 */
#include "common/service/image_load_exception.h"

#include "l10n/app_localizations.h"

QString ImageLoadException::localizedMessage(const AppLocalizations& l10n) const {
    if (status_ != 0) return l10n.errorDetails(QString::number(status_));
    return QString::fromUtf8(what());
}
