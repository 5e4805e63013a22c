#pragma once

#include "common/data/audio.h"
#include "common/navigation/play_anywhere_episode_source.h"

#include <QList>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

// Where play-anywhere finds the audios of a page, one lookup per kind of page. The
// application's lookups are RegistryPlayAnywhereSources; tests put their own in the
// ServiceRegistry.
class PlayAnywhereSources {
public:
    virtual ~PlayAnywhereSources() = default;

    // None when there is no playlist of that name.
    virtual QCoro::Task<std::optional<QList<Audio>>> findPlaylist(QString name) = 0;
    virtual QCoro::Task<QList<Audio>> findLikedAudios() = 0;
    virtual QCoro::Task<QList<Audio>> findAlbum(qint64 albumId) = 0;
    virtual QCoro::Task<QList<Audio>> findTitlesOfArtist(QString artist) = 0;
    // The station with this uuid, or none.
    virtual QCoro::Task<std::optional<Audio>> findStation(QString uuid) = 0;
    // The episodes of the feed, stored ones preferred.
    virtual QCoro::Task<QList<Audio>> findEpisodes(QString feedUrl) = 0;
};

// The radio feature's station lookup, registered in the ServiceRegistry by that feature:
// its cached station first (a failure there counts as no station), then the directory.
class PlayAnywhereStationSource {
public:
    virtual ~PlayAnywhereStationSource() = default;
    virtual QCoro::Task<std::optional<Audio>> findStation(QString uuid) = 0;
};
