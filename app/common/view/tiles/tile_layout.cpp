/*
 * Derives the parts a title row shows from the list's width, length and page type.
 */
#include "common/view/tiles/tile_layout.h"

TileLayout TileLayout::forList(double width, qsizetype audioCount, AudioPageType pageType) {
    TileLayout l;
    l.style = width > 500 ? AudioTileStyle::compact : AudioTileStyle::normal;
    l.showSubTitleColumn = width > 500;
    l.showDuration = width > 1000;
    l.showAlbum = width > 1200;
    // 499 audios still get covers, 500 do not; keep in step with maxTitlesWithCovers.
    l.showLeadingImage = audioCount < 500 && pageType != AudioPageType::allTitlesView;
    return l;
}
