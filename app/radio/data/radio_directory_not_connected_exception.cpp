/*
 * Supplies a fixed English text for a request without a connection, and a translated one from the
 * localizations passed in.
 */
#include "radio/data/radio_directory_not_connected_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

RadioDirectoryNotConnectedException::RadioDirectoryNotConnectedException()
    : RadioException(u"RadioDirectoryConnection not connected"_s) {}

QString RadioDirectoryNotConnectedException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.radioBrowserServerNotConnected();
}
