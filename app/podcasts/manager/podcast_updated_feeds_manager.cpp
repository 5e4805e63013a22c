/*
 * Reads the set of marked feeds from the podcast service at each build; it has no update method,
 * so fresh marks show only after the manager is invalidated.
 */
#include "podcasts/manager/podcast_updated_feeds_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

std::unique_ptr<PodcastUpdatedFeedsManager> PodcastUpdatedFeedsManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<PodcastUpdatedFeedsManager>(LazyService<PodcastService>::in(services));
}

QCoro::Task<OrderedStringSet> PodcastUpdatedFeedsManager::build(Ref&) {
    auto service = service_.get();
    auto reading = service->getPodcastUpdates();
    co_return co_await std::move(reading);
}
