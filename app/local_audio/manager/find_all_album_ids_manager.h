#pragma once

#include "local_audio/manager/library_query_manager.h"

// All album ids, by album name in natural order.
class FindAllAlbumIDsManager : public LibraryQueryManager<QList<qint64>> {
public:
    explicit FindAllAlbumIDsManager(LazyService<LibraryQueryDao> queries)
        : queries_(std::move(queries)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAllAlbumIDsManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<FindAllAlbumIDsManager>(LazyService<LibraryQueryDao>::in(services));
    }

protected:
    QCoro::Task<QList<qint64>> query() override { return queries_->findAllAlbumIDs(); }

private:
    LazyService<LibraryQueryDao> queries_;
};

inline const Provider<FindAllAlbumIDsManager> findAllAlbumIDsManagerProvider{
    "findAllAlbumIDsManagerProvider", Lifetime::autoDispose, &FindAllAlbumIDsManager::fromServices};
