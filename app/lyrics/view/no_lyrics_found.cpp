/*
 * A word-wrapped label with the localized text for missing lyrics.
 */
#include "lyrics/view/no_lyrics_found.h"

#include "l10n/app_localizations.h"

NoLyricsFound::NoLyricsFound(QWidget* parent) : QLabel(parent) {
    setText(AppLocalizations::of().noLyricsFound());
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}
