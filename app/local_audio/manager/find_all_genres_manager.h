#pragma once

#include "local_audio/manager/library_query_manager.h"

// All genre names in natural order.
class FindAllGenresManager : public LibraryQueryManager<QStringList> {
public:
    explicit FindAllGenresManager(LazyService<LibraryQueryDao> queries)
        : queries_(std::move(queries)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<FindAllGenresManager> fromServices(ServiceRegistry& services) {
        return std::make_unique<FindAllGenresManager>(LazyService<LibraryQueryDao>::in(services));
    }

protected:
    QCoro::Task<QStringList> query() override { return queries_->findAllGenres(); }

private:
    LazyService<LibraryQueryDao> queries_;
};

inline const Provider<FindAllGenresManager> findAllGenresManagerProvider{
    "findAllGenresManagerProvider", Lifetime::autoDispose, &FindAllGenresManager::fromServices};
