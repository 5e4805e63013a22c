/*
 * Takes a timed-out search's message from the localizations passed in, in place of the fixed
 * what() text.
 */
#include "search/data/search_timeout_exception.h"

#include "l10n/app_localizations.h"

QString SearchTimeoutException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.searchTimeoutMessage();
}
