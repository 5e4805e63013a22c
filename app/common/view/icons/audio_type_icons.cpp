/*
 * Maps an audio type to its plain or its selected icon, with a null icon for a value outside the
 * three cases. The icon set is read during the call, so an icon made earlier keeps its set.
 */
#include "common/data/audio_type_icons.h"

#include "common/view/icons/iconz.h"

QIcon iconData(AudioType type) {
    switch (type) {
        case AudioType::local:
            return Iconz::icon(Iconz::localAudio());
        case AudioType::radio:
            return Iconz::icon(Iconz::radio());
        case AudioType::podcast:
            return Iconz::icon(Iconz::podcast());
    }
    return {};
}

QIcon selectedIconData(AudioType type) {
    switch (type) {
        case AudioType::local:
            return Iconz::icon(Iconz::localAudioFilled());
        case AudioType::radio:
            return Iconz::icon(Iconz::radioFilled());
        case AudioType::podcast:
            return Iconz::icon(Iconz::podcastFilled());
    }
    return {};
}
