#pragma once

#include "common/data/audio.h"
#include "lyrics/data/lyrics_and_art_param.h"
#include "player/data/mpv_meta_data.h"

#include <QWidget>

#include <optional>

class PlayerLyrics;
class StateScope;

// The full-window player's lyrics tab: the lyrics of the current audio or, for a station,
// of the title it announces.
class LyricsViewer : public QWidget {
    Q_OBJECT
public:
    explicit LyricsViewer(StateScope& scope, QWidget* parent = nullptr);

    PlayerLyrics* lyrics() const { return lyrics_; }

    // The request for this audio: a station with an announced "artist - title" asks for
    // that title; online lookup unless switched off.
    static LyricsAndArtParam requestFor(const std::optional<Audio>& audio,
                                        const std::optional<MpvMetaData>& metadata,
                                        std::optional<bool> fetchOnline);

private:
    void refresh();

    std::optional<Audio> audio_;
    std::optional<MpvMetaData> metadata_;
    std::optional<bool> fetchOnline_;
    StateScope& scope_;
    PlayerLyrics* lyrics_ = nullptr;
};
