/*
 * Gives each tile style its debug text; any value but normal reads as compact.
 */
#include "common/view/tiles/audio_tile_style.h"

using namespace Qt::StringLiterals;

QString toDebugText(AudioTileStyle style) {
    return style == AudioTileStyle::normal ? u"AudioTileStyle.normal"_s
                                           : u"AudioTileStyle.compact"_s;
}
