/*
 * Answers the short information of one feed straight from the podcast service; build() hands on
 * the service's task, so a failure in it becomes the outcome of the build.
 */
#include "podcasts/manager/podcast_short_info_manager.h"

#include "platform/service_registry.h"
#include "podcasts/service/podcast_service.h"

std::unique_ptr<PodcastShortInfoManager> PodcastShortInfoManager::fromServices(
    ServiceRegistry& services, const QString& feedUrl) {
    return std::make_unique<PodcastShortInfoManager>(LazyService<PodcastService>::in(services),
                                                     feedUrl);
}

QCoro::Task<std::optional<PodcastShortInfo>> PodcastShortInfoManager::build(Ref&) {
    return service_->getPodcastShortInfo(feedUrl_);
}
