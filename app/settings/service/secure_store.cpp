/*
 * Gives users one catalogue sentence for every secure store failure, whatever its message.
 */
#include "settings/service/secure_store.h"

#include "l10n/app_localizations.h"

QString SecureStoreException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.secureStoreUnavailable();
}
