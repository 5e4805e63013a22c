#pragma once

#include "local_audio/manager/library_query_manager.h"

// The album ids of one artist; kept 300 s after its last watcher left.
class AlbumIDsOfArtistManager : public LibraryQueryManager<QList<qint64>> {
public:
    explicit AlbumIDsOfArtistManager(const QString& key)
        : LibraryQueryManager({.cacheFor = kLibraryCacheTime}), key_(key) {}

protected:
    QCoro::Task<QList<qint64>> query() override { return queries()->findAlbumIDsOfArtist(key_); }

private:
    QString key_;
};

inline const Family<AlbumIDsOfArtistManager, QString> albumIDsOfArtistManagerProvider{
    "albumIDsOfArtistManagerProvider", Lifetime::autoDispose};
