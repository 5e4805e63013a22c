/*
 * Finds the artist of an album with one query that the base class runs after the library load, and
 * again when a new load begins. The family makes one manager for each album id.
 */
#pragma once

#include "local_audio/manager/library_query_manager.h"

// The artist of one album.
class FindArtistOfAlbumManager : public LibraryQueryManager<std::optional<QString>> {
public:
    // Empty options keep the base's defaults: wait for the load, and set no cache time, so the
    // result is not held on after its last watcher left.
    FindArtistOfAlbumManager(LazyService<LibraryQueryDao> queries, const qint64& key)
        : LibraryQueryManager({}), queries_(std::move(queries)), key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindArtistOfAlbumManager> fromServices(ServiceRegistry& services,
                                                                  const qint64& key) {
        return std::make_unique<FindArtistOfAlbumManager>(
            LazyService<LibraryQueryDao>::in(services), key);
    }

protected:
    QCoro::Task<std::optional<QString>> query() override {
        return queries_->findArtistOfAlbum(key_);
    }

private:
    LazyService<LibraryQueryDao> queries_;
    qint64 key_;
};

inline const Family<FindArtistOfAlbumManager, qint64> findArtistOfAlbumManagerProvider{
    "findArtistOfAlbumManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &FindArtistOfAlbumManager::fromServices}};
