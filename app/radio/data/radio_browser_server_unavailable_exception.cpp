/*
 * Supplies the texts of an unavailable server.
 */
#include "radio/data/radio_browser_server_unavailable_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

// An empty lastError, the default, gives the fixed sentence; any other text becomes what() and
// text() unchanged.
RadioBrowserServerUnavailableException::RadioBrowserServerUnavailableException(
    const QString& lastError)
    : RadioException(lastError.isEmpty() ? u"RadioBrowser server is unavailable"_s : lastError) {}

QString RadioBrowserServerUnavailableException::localizedMessage(
    const AppLocalizations& l10n) const {
    return l10n.radioBrowserServerUnavailable();
}
