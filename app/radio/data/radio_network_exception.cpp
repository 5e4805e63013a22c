/*
 * Gives network failures, timed out or not, the host-lookup failure's translated sentence.
 */
#include "radio/data/radio_network_exception.h"

#include "l10n/app_localizations.h"

QString RadioNetworkException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.lookUpRadioBrowserHostsFailed();
}
