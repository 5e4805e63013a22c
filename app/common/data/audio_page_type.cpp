/*
 * Names a page kind by using its enum value as an index into a table.
 */
#include "common/data/audio_page_type.h"

using namespace Qt::StringLiterals;

QString toDebugText(AudioPageType type) {
    // Must follow the order of the enum: radio is 5 and names[5] is "radio". A new value needs its
    // name at the matching position.
    static const char* const names[] = {"allTitlesView", "artist", "likedAudio", "playlist",
                                        "album",         "radio",  "podcast",    "none"};
    return u"AudioPageType."_s + QString::fromLatin1(names[int(type)]);
}
