#include "podcasts/manager/podcast_short_info_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

QCoro::Task<std::optional<PodcastShortInfo>> PodcastShortInfoManager::build(Ref&) {
    return ServiceRegistry::instance().get<PodcastService>()->getPodcastShortInfo(feedUrl_);
}
