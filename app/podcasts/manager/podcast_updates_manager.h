#pragma once

#include "common/data/podcast_update_capsule.h"
#include "common/data/podcast_updates_state.h"
#include "platform/async_lock.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <memory>

#include <qcoro/qcorotask.h>

class PodcastService;

// Checks feeds for new episodes and takes update marks away, one run at a time: a run waits
// for the runs before it, so each ends in a state of its own that listeners see.
class PodcastUpdatesManager : public StateManager<PodcastUpdatesState> {
public:
    explicit PodcastUpdatesManager(LazyService<PodcastService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastUpdatesManager> fromServices(ServiceRegistry& services);

    // One check or removal; never throws, a failure goes into the state. A check that went
    // on past failing feeds ends with what it found and a PodcastUpdateFailuresException.
    QCoro::Task<void> run(PodcastUpdateCapsule capsule);

private:
    QCoro::Task<void> perform(PodcastUpdateCapsule capsule);

    AsyncLock runs_;
    LazyService<PodcastService> service_;
};

inline const Provider<PodcastUpdatesManager> podcastUpdatesManagerProvider{
    "podcastUpdatesManagerProvider", Lifetime::keepAlive, &PodcastUpdatesManager::fromServices};
