#pragma once

#include "local_audio/data/local_audio_view.h"

#include <QString>

class AppLocalizations;

// The tab labels of the library page: "Titles", "Artists", "Albums", "Genres", "Playlists".
struct LocalAudioViewX {
    static QString localize(LocalAudioView view, const AppLocalizations& l10n);
};
