#pragma once

#include "local_audio/manager/library_query_manager.h"

// All titles of the library, by title in natural order: what the add-titles field of a
// playlist page chooses from. Dropped when no such field is shown.
class FindAllTracksManager : public LibraryQueryManager<QList<Audio>> {
public:
    explicit FindAllTracksManager(LazyService<LibraryQueryDao> queries)
        : queries_(std::move(queries)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAllTracksManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<FindAllTracksManager>(LazyService<LibraryQueryDao>::in(services));
    }

protected:
    QCoro::Task<QList<Audio>> query() override { return queries_->findAllTracks(); }

private:
    LazyService<LibraryQueryDao> queries_;
};

inline const Provider<FindAllTracksManager> findAllTracksManagerProvider{
    "findAllTracksManagerProvider", Lifetime::autoDispose, &FindAllTracksManager::fromServices};
