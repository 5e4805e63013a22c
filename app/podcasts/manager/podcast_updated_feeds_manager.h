#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "podcasts/data/ordered_string_set.h"

#include <memory>

class PodcastService;

// The feeds that carry an update mark, in the order they were marked. Update runs drop it
// so that it reads the marks again.
class PodcastUpdatedFeedsManager : public AsyncManager<OrderedStringSet> {
public:
    explicit PodcastUpdatedFeedsManager(LazyService<PodcastService> service)
        : service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastUpdatedFeedsManager> fromServices(ServiceRegistry& services);

protected:
    QCoro::Task<OrderedStringSet> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
};

inline const Provider<PodcastUpdatedFeedsManager> podcastUpdatedFeedsManagerProvider{
    "podcastUpdatedFeedsManagerProvider", Lifetime::keepAlive,
    &PodcastUpdatedFeedsManager::fromServices};
