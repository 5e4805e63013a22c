#include "podcasts/manager/podcast_updated_feeds_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

QCoro::Task<OrderedStringSet> PodcastUpdatedFeedsManager::build(Ref&) {
    auto service = ServiceRegistry::instance().get<PodcastService>();
    auto reading = service->getPodcastUpdates();
    co_return co_await std::move(reading);
}
