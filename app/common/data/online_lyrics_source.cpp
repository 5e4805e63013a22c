/*
 * Maps a lyrics source to the name kept in the setting and back, and to its label in the user's
 * language.
 */
#include "common/data/online_lyrics_source.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

QString onlineLyricsSourceName(OnlineLyricsSource source) {
    switch (source) {
        case OnlineLyricsSource::lrcLib:
            return u"lrcLib"_s;
    }
    // Reached only by a value outside the enum, such as one cast from a number.
    return {};
}

std::optional<OnlineLyricsSource> onlineLyricsSourceFromName(const QString& name) {
    // The comparison is exact and case-sensitive: "LrcLib" gives nullopt, as does an empty name.
    if (name == u"lrcLib"_s) return OnlineLyricsSource::lrcLib;
    return std::nullopt;
}

QString localize(OnlineLyricsSource source, const AppLocalizations& l10n) {
    switch (source) {
        case OnlineLyricsSource::lrcLib:
            return l10n.onlineLyricsSourceLrcLib();
    }
    return {};
}
