#pragma once

#include "local_audio/manager/library_query_manager.h"

// The titles of one album (keyed by album id), by disc and track number.
class FindAlbumManager : public LibraryQueryManager<QList<Audio>> {
public:
    FindAlbumManager(LazyService<LibraryQueryDao> queries, const qint64& key)
        : LibraryQueryManager({}), queries_(std::move(queries)), key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAlbumManager> fromServices(ServiceRegistry& services,
                                                          const qint64& key) {
        return std::make_unique<FindAlbumManager>(LazyService<LibraryQueryDao>::in(services), key);
    }

protected:
    QCoro::Task<QList<Audio>> query() override { return queries_->loadAlbum(key_); }

private:
    LazyService<LibraryQueryDao> queries_;
    qint64 key_;
};

inline const Family<FindAlbumManager, qint64> findAlbumManagerProvider{
    "findAlbumManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &FindAlbumManager::fromServices}};
