#pragma once

#include "local_audio/manager/library_query_manager.h"

// The row ids of all titles, by title in natural order: what the titles tab holds of a
// library of any size (the rows' text is fetched by page, as shown).
class FindAllTrackIdsManager : public LibraryQueryManager<QList<qint64>> {
public:
    explicit FindAllTrackIdsManager(LazyService<LibraryQueryDao> queries)
        : queries_(std::move(queries)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAllTrackIdsManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<FindAllTrackIdsManager>(LazyService<LibraryQueryDao>::in(services));
    }

protected:
    QCoro::Task<QList<qint64>> query() override { return queries_->findAllTrackIds(); }

private:
    LazyService<LibraryQueryDao> queries_;
};

inline const Provider<FindAllTrackIdsManager> findAllTrackIdsManagerProvider{
    "findAllTrackIdsManagerProvider", Lifetime::autoDispose, &FindAllTrackIdsManager::fromServices};
