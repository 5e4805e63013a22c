/*
 * Supplies the texts of a failed host lookup; the cause is stored apart, so neither text contains
 * it and only cause() gives it out.
 */
#include "radio/data/look_up_radio_browser_hosts_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

LookUpRadioBrowserHostsException::LookUpRadioBrowserHostsException(QString cause)
    : RadioException(
          u"Can not lookup any Radio Browser hosts, are you connected to the internet?"_s),
      cause_(std::move(cause)) {}

QString LookUpRadioBrowserHostsException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.lookUpRadioBrowserHostsFailed();
}
