#pragma once

#include "local_audio/manager/library_query_manager.h"

// The album ids of one artist; kept 300 s after its last watcher left.
class AlbumIDsOfArtistManager : public LibraryQueryManager<QList<qint64>> {
public:
    AlbumIDsOfArtistManager(LazyService<LibraryQueryDao> queries, const QString& key)
        : LibraryQueryManager({.cacheFor = kLibraryCacheTime}),
          queries_(std::move(queries)),
          key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<AlbumIDsOfArtistManager> fromServices(ServiceRegistry& services,
                                                                 const QString& key) {
        return std::make_unique<AlbumIDsOfArtistManager>(LazyService<LibraryQueryDao>::in(services),
                                                         key);
    }

protected:
    QCoro::Task<QList<qint64>> query() override { return queries_->findAlbumIDsOfArtist(key_); }

private:
    LazyService<LibraryQueryDao> queries_;
    QString key_;
};

inline const Family<AlbumIDsOfArtistManager, QString> albumIDsOfArtistManagerProvider{
    "albumIDsOfArtistManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &AlbumIDsOfArtistManager::fromServices}};
