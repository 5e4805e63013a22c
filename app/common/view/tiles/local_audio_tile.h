#pragma once

#include "common/data/audio.h"
#include "common/data/audio_page_type.h"
#include "common/view/tiles/audio_tile_style.h"

#include <QMetaType>
#include <QString>

// One title row: what it shows and how it reacts, worked out from its fields. The rows of
// SliverLocalAudioTileList are painted from it (no widget per row).
struct LocalAudioTile {
    QString pageId;
    Audio audio;
    AudioPageType audioPageType = AudioPageType::none;
    bool selected = false;  // the row's audio is the current audio
    bool isPlayerPlaying = false;
    bool showLeadingImage = true;
    bool showDuration = false;
    bool showSubTitleColumn = false;
    bool showAlbum = false;
    AudioTileStyle audioTileStyle = AudioTileStyle::normal;
    bool hovered = false;      // the row's own view state
    bool placeholder = false;  // the row's audio is not fetched yet
    bool fileMissing = false;  // the row's local file was found gone
    bool liked = false;        // the row's file is among the liked ones

    enum class Leading { playButton, pauseButton, typeIcon, trackNumber, image };
    // The first rule that applies: a play or pause button when hovered or selected, a plain
    // type icon without leading images, the track number on album pages, else the picture.
    Leading leading() const;
    // Track number text of album pages ("0" when missing).
    QString trackNumberText() const;
    // Side of the leading picture: 38 in normal rows, 28 in compact rows.
    double imageSize() const { return audioTileStyle == AudioTileStyle::normal ? 38 : 28; }

    QString titleText() const;

    struct SecondLine {
        QString text;
        bool tappable = true;  // taps open the artist or album it names
    };
    // "File not found" when the file is gone, "Disc n" on album pages of multi-disc albums,
    // else the album on artist pages and the artist elsewhere ("Unknown" when missing).
    SecondLine secondLine() const;
    // The album column of compact rows on all-titles and playlist pages.
    bool showsAlbumColumn() const;
    bool albumTappable() const { return audio.album().has_value(); }
    QString albumText() const;
    // Empty for a radio audio or one without duration.
    QString durationText() const;

    bool hasLikeButton() const { return audio.audioType() == AudioType::local; }
    // The like item is visible when hovered, selected or liked; otherwise it keeps its place.
    bool trailingOpaque() const { return hovered || selected || liked; }
    // Whether the option menu offers removal from the list.
    bool allowRemove() const;
    // "artist - title" for the streaming search and the queue message.
    QString searchTerm() const;
    // The accent of the row: playing current rows use the contrasting primary.
    bool accented() const { return selected && isPlayerPlaying; }
};

Q_DECLARE_METATYPE(LocalAudioTile)
