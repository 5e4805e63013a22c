#pragma once

#include "custom_content/data/wipe_state.h"
#include "custom_content/data/wipe_type.h"
#include "platform/async_lock.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QSet>

#include <memory>
#include <optional>

class FamilyBase;
class ProviderBase;
class WipeSteps;

// Empties the stores by kind (all of them without a set), then, once every step has run,
// drops the managers that showed them. Wipes run one after the other; the first failing step ends a
// wipe, whose error then reaches its caller and the failed state. The database is compacted at the
// end of every wipe, failed or not.
class WipeManager : public StateManager<WipeState> {
public:
    explicit WipeManager(LazyService<WipeSteps> steps) : steps_(std::move(steps)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<WipeManager> fromServices(ServiceRegistry& services);

    QCoro::Task<void> wipe(std::optional<QSet<WipeType>> types = std::nullopt);

protected:
    // How the managers of the emptied stores are dropped (tests record them).
    virtual void invalidate(const ProviderBase& provider);
    virtual void invalidateFamily(const FamilyBase& family);

private:
    QCoro::Task<void> run(QSet<WipeType> types);

    LazyService<WipeSteps> steps_;
    AsyncLock lock_;
};

inline const Provider<WipeManager> wipeManagerProvider{"wipeManagerProvider", Lifetime::keepAlive,
                                                       &WipeManager::fromServices};
