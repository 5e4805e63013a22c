#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "settings/data/contributor.h"

#include <QList>

#include <memory>

class ReleaseApiClient;

// The project's contributors for the about dialog: the people of the repository's contributor
// list in its order, then the icon author. Fetched once per process; a failure stays.
class ContributorsManager : public AsyncManager<QList<Contributor>> {
public:
    explicit ContributorsManager(LazyService<ReleaseApiClient> client)
        : client_(std::move(client)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<ContributorsManager> fromServices(ServiceRegistry& services);

protected:
    QCoro::Task<QList<Contributor>> build(Ref& ref) override;

private:
    LazyService<ReleaseApiClient> client_;
};

inline const Provider<ContributorsManager> contributorsManagerProvider{
    "contributorsManagerProvider", Lifetime::keepAlive, &ContributorsManager::fromServices};
