/*
 * Builds the timeout error: `what()` carries the class name and the message, while the localized
 * text is fixed and leaves the message out.
 */
#include "lyrics/data/fetch_online_lyrics_timeout_exception.h"

#include "l10n/app_localizations.h"

FetchOnlineLyricsTimeoutException::FetchOnlineLyricsTimeoutException(const QString& message)
    : std::runtime_error(
          (QStringLiteral("FetchOnlineLyricsTimeoutException: ") + message).toStdString()),
      message_(message) {}

QString FetchOnlineLyricsTimeoutException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.fetchingLyricsOnlineTimeoutMessage();
}
