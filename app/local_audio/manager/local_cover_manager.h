#pragma once

#include "local_audio/manager/library_query_manager.h"
#include "local_audio/service/local_cover_service.h"

// The cover of one album (keyed by album id), or none; kept 300 s after its last watcher
// left so that scrolling back does not query again. Does not wait for the library load.
class LocalCoverManager : public LibraryQueryManager<std::optional<QByteArray>> {
public:
    explicit LocalCoverManager(const qint64& albumId)
        : LibraryQueryManager({false, kLibraryCacheTime}), albumId_(albumId) {}

protected:
    QCoro::Task<std::optional<QByteArray>> query() override {
        return ServiceRegistry::instance().get<LocalCoverService>()->getCover(albumId_);
    }

private:
    qint64 albumId_;
};

inline const Family<LocalCoverManager, qint64> localCoverManagerProvider{
    "localCoverManagerProvider", Lifetime::autoDispose};
