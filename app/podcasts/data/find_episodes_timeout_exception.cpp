/*
 * Takes the timeout's message for the user from the given localizations.
 */
#include "podcasts/data/find_episodes_timeout_exception.h"

#include "l10n/app_localizations.h"

QString FindEpisodesTimeoutException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.findEpisodesTimeoutMessage();
}
