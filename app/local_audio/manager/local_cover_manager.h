#pragma once

#include "local_audio/manager/library_query_manager.h"
#include "local_audio/service/local_cover_service.h"

// The cover of one album (keyed by album id), or none; kept 300 s after its last watcher
// left so that scrolling back does not query again. Does not wait for the library load.
class LocalCoverManager : public LibraryQueryManager<std::optional<QByteArray>> {
public:
    LocalCoverManager(LazyService<LocalCoverService> covers, const qint64& key)
        : LibraryQueryManager({false, kLibraryCacheTime}), covers_(std::move(covers)), key_(key) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<LocalCoverManager> fromServices(ServiceRegistry& services,
                                                           const qint64& key) {
        return std::make_unique<LocalCoverManager>(LazyService<LocalCoverService>::in(services),
                                                   key);
    }

protected:
    QCoro::Task<std::optional<QByteArray>> query() override { return covers_->getCover(key_); }

private:
    LazyService<LocalCoverService> covers_;
    qint64 key_;
};

inline const Family<LocalCoverManager, qint64> localCoverManagerProvider{
    "localCoverManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &LocalCoverManager::fromServices}};
