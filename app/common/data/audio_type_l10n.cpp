// The texts of an AudioType.
#include "common/data/audio_type_l10n.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

QString localize(AudioType type, const AppLocalizations& l10n) {
    switch (type) {
        case AudioType::local:
            return l10n.localAudio();
        case AudioType::radio:
            return l10n.radio();
        case AudioType::podcast:
            return l10n.podcast();
    }
    return {};
}

QString localizedBackupName(AudioType type, const AppLocalizations& l10n) {
    switch (type) {
        case AudioType::local:
            return l10n.pinnedAlbumsAndPlaylists();
        case AudioType::radio:
            return l10n.starredStations();
        case AudioType::podcast:
            return l10n.podcastSubscriptions();
    }
    return {};
}

QString localizedSearchHint(AudioType type, const AppLocalizations& l10n) {
    // The label of the local type is "Local Audio", but its hint ends in "Local"; the radio
    // hint names a station, not the radio.
    switch (type) {
        case AudioType::local:
            return l10n.search() + u": "_s + l10n.local();
        case AudioType::radio:
            return l10n.search() + u": "_s + l10n.station();
        case AudioType::podcast:
            return l10n.search() + u": "_s + l10n.podcast();
    }
    return {};
}
