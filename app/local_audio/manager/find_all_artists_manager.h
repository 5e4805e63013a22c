#pragma once

#include "local_audio/manager/library_query_manager.h"

// All artist names in natural order.
class FindAllArtistsManager : public LibraryQueryManager<QStringList> {
public:
    explicit FindAllArtistsManager(LazyService<LibraryQueryDao> queries)
        : queries_(std::move(queries)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAllArtistsManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<FindAllArtistsManager>(LazyService<LibraryQueryDao>::in(services));
    }

protected:
    QCoro::Task<QStringList> query() override { return queries_->findAllArtists(); }

private:
    LazyService<LibraryQueryDao> queries_;
};

inline const Provider<FindAllArtistsManager> findAllArtistsManagerProvider{
    "findAllArtistsManagerProvider", Lifetime::autoDispose, &FindAllArtistsManager::fromServices};
