#pragma once

#include "common/data/audio_page_type.h"
#include "common/view/tiles/audio_tile_style.h"

// What the rows of a title list show at a given width: every boundary is strict, so exactly
// 500, 1000 and 1200 still count as narrow.
struct TileLayout {
    AudioTileStyle style = AudioTileStyle::normal;
    bool showSubTitleColumn = false;
    bool showDuration = false;
    bool showAlbum = false;
    bool showLeadingImage = true;

    // Lists of 500 titles or more, and the all-titles view, load no cover per row.
    static constexpr int maxTitlesWithCovers = 499;

    static TileLayout forList(double width, qsizetype audioCount, AudioPageType pageType);
    bool operator==(const TileLayout&) const = default;
};
