/*
 * Turns enum values into debug text made of the type's name, a dot and the value's name.
 */
#include "common/view/tiles/audio_page_type.h"
#include "common/view/tiles/audio_tile_style.h"

using namespace Qt::StringLiterals;

QString toDebugText(AudioPageType type) {
    // Indexed by the enum's integer value, so order and length must match it: 1 gives artist.
    static const char* const names[] = {"allTitlesView", "artist", "likedAudio", "playlist",
                                        "album",         "radio",  "podcast",    "none"};
    return u"AudioPageType."_s + QString::fromLatin1(names[int(type)]);
}

QString toDebugText(AudioTileStyle style) {
    return style == AudioTileStyle::normal ? u"AudioTileStyle.normal"_s : u"AudioTileStyle.compact"_s;
}
