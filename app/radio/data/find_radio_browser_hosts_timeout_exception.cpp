/*
 * Supplies the texts of a discovery time-out: a fixed English sentence for what() and text(), and
 * a translated one picked from the localizations at call time.
 */
#include "radio/data/find_radio_browser_hosts_timeout_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

FindRadioBrowserHostsTimeoutException::FindRadioBrowserHostsTimeoutException()
    : RadioException(
          u"Finding Radio Browser hosts takes longer than usual. Are you connected to the internet? If yes, this might be a server issue."_s) {
}

QString FindRadioBrowserHostsTimeoutException::localizedMessage(
    const AppLocalizations& l10n) const {
    return l10n.lookUpRadioBrowserHostsTimouted();
}
