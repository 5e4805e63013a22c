#pragma once

#include "local_audio/manager/library_query_manager.h"

// The name of one album; kept 300 s after its last watcher left.
class FindAlbumNameManager : public LibraryQueryManager<std::optional<QString>> {
public:
    FindAlbumNameManager(LazyService<LibraryQueryDao> queries, const qint64& key)
        : LibraryQueryManager({.cacheFor = kLibraryCacheTime}),
          queries_(std::move(queries)),
          key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAlbumNameManager> fromServices(ServiceRegistry& services,
                                                              const qint64& key) {
        return std::make_unique<FindAlbumNameManager>(LazyService<LibraryQueryDao>::in(services),
                                                      key);
    }

protected:
    QCoro::Task<std::optional<QString>> query() override { return queries_->findAlbumName(key_); }

private:
    LazyService<LibraryQueryDao> queries_;
    qint64 key_;
};

inline const Family<FindAlbumNameManager, qint64> findAlbumNameManagerProvider{
    "findAlbumNameManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &FindAlbumNameManager::fromServices}};
