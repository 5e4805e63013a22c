#pragma once

#include "app/play_anywhere/play_anywhere_sources.h"

// The lookups of the running application: the library through its query and collections
// DAOs, stations and episodes through the lookups that the radio and podcast features
// register. Until a feature has registered its lookup, its pages find nothing.
class RegistryPlayAnywhereSources : public PlayAnywhereSources {
public:
    QCoro::Task<std::optional<QList<Audio>>> findPlaylist(QString name) override;
    QCoro::Task<QList<Audio>> findLikedAudios() override;
    QCoro::Task<QList<Audio>> findAlbum(qint64 albumId) override;
    QCoro::Task<QList<Audio>> findTitlesOfArtist(QString artist) override;
    QCoro::Task<std::optional<Audio>> findStation(QString uuid) override;
    QCoro::Task<QList<Audio>> findEpisodes(QString feedUrl) override;
};
