#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/family.h"
#include "podcasts/data/podcast_short_info.h"

#include <QString>

#include <memory>
#include <optional>

class PodcastService;

// The stored name, artist, image and description of one podcast; none when it is not
// stored. One per feed URL, dropped when nothing watches it.
class PodcastShortInfoManager : public AsyncManager<std::optional<PodcastShortInfo>> {
public:
    PodcastShortInfoManager(LazyService<PodcastService> service, QString feedUrl)
        : service_(std::move(service)), feedUrl_(std::move(feedUrl)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastShortInfoManager> fromServices(ServiceRegistry& services,
                                                                 const QString& feedUrl);
    const QString& feedUrl() const { return feedUrl_; }

protected:
    QCoro::Task<std::optional<PodcastShortInfo>> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
    QString feedUrl_;
};

inline const Family<PodcastShortInfoManager, QString> podcastShortInfoManagerProvider{
    "podcastShortInfoManagerProvider",
    Lifetime::autoDispose,
    {.createFrom = &PodcastShortInfoManager::fromServices}};
