#pragma once

#include "common/data/audio.h"
#include "common/view/icons/icon_data.h"

#include <QList>
#include <QSet>
#include <QString>

// The entries of the option menu of titles, episodes and stations, in menu order.
enum class AudioTileOption {
    queue,
    remove,
    addToPlaylist,
    showArtistPage,
    showAlbumPage,
    showMetaData,
    streamProviders,
    completedEpisodes,
    checkForUpdates,
    downloadsOnly,
};

// What a menu is for: the audios of a list, shown on the page `pageId`.
struct AudioTileOptionParams {
    QString pageId;
    QList<Audio> audios;
    // Text of the streaming-service search and the queue message.
    QString searchTerm;
    bool allowRemove = false;
    // The caller allows the menu (a podcast page while its episodes load does not).
    bool enabled = true;
};

// The state the menu reads when it opens.
struct AudioTileOptionState {
    // A current audio exists and is a local title.
    bool localCurrent = false;
    bool hideCompletedEpisodes = false;
    bool downloadsOnly = false;
    // Empty until the subscriptions are loaded.
    QSet<QString> subscribedFeedUrls;
};

struct AudioTileOptionEntry {
    AudioTileOption option;
    IconData icon;  // null for the streaming-service row
    QString text;
    // Drawn in the primary colour while its toggle is on.
    bool selected = false;
};

// The entries shown for `params` in `state`, each only when its condition holds.
QList<AudioTileOptionEntry> audioTileOptionEntries(const AudioTileOptionParams& params,
                                                   const AudioTileOptionState& state);

// Whether the button opens a menu at all.
inline bool audioTileOptionEnabled(const AudioTileOptionParams& params) {
    return params.enabled && !params.pageId.isEmpty();
}
