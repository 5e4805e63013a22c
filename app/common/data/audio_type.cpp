/*
 * Converts audio types to their persistent names and back; lookup and diagnostic text both take
 * the spelling from audioTypeName, so the forms cannot drift apart.
 */
#include "common/data/audio_type.h"

using namespace Qt::StringLiterals;

QString audioTypeName(AudioType type) {
    switch (type) {
        case AudioType::local:
            return u"local"_s;
        case AudioType::radio:
            return u"radio"_s;
        case AudioType::podcast:
            return u"podcast"_s;
    }
    // Reached only by a number outside the enum, since each declared type returns above.
    return u"local"_s;
}

std::optional<AudioType> audioTypeFromName(QStringView name) {
    // A new type must be added here too, or its name would read back as absent.
    for (AudioType t : {AudioType::local, AudioType::radio, AudioType::podcast}) {
        if (name == audioTypeName(t)) return t;
    }
    return std::nullopt;
}

QString toDebugText(AudioType type) {
    return u"AudioType."_s + audioTypeName(type);
}
