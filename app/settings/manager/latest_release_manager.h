#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "settings/data/latest_release_state.h"

#include <memory>

#include <qcoro/qcorotask.h>

struct PackageInfo;
class ReleaseApiClient;

// Whether a newer release than the installed version is published, and how often the newest
// was downloaded. Checked once per start when first watched; `refresh` checks again.
class LatestReleaseManager : public AsyncManager<LatestReleaseState> {
public:
    // Whether this build may point the user at a newer release.
    static constexpr bool allowManualUpdate = true;

    LatestReleaseManager(LazyService<ReleaseApiClient> client, LazyService<PackageInfo> package)
        : client_(std::move(client)), package_(std::move(package)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<LatestReleaseManager> fromServices(ServiceRegistry& services);

    // Checks again; ends when the new state is there.
    QCoro::Task<void> refresh();

protected:
    QCoro::Task<LatestReleaseState> build(Ref& ref) override;

private:
    LazyService<ReleaseApiClient> client_;
    LazyService<PackageInfo> package_;
};

inline const Provider<LatestReleaseManager> latestReleaseManagerProvider{
    "latestReleaseManagerProvider", Lifetime::keepAlive, &LatestReleaseManager::fromServices};
