#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "podcasts/data/ordered_string_set.h"

#include <memory>

class DownloadIndex;
class PodcastService;

// The feeds that have downloaded episodes, for the collection's downloads-only filter. The
// first build of a run loads the downloads (nothing is known of them before); afterwards it
// follows the podcast service's set as downloads finish and are deleted. Dropped when
// nothing watches it.
class PodcastFeedsWithDownloadsManager : public AsyncManager<OrderedStringSet> {
public:
    PodcastFeedsWithDownloadsManager(LazyService<PodcastService> service,
                                     LazyService<DownloadIndex> index)
        : service_(std::move(service)), index_(std::move(index)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastFeedsWithDownloadsManager> fromServices(
        ServiceRegistry& services);

protected:
    QCoro::Task<OrderedStringSet> build(Ref& ref) override;

private:
    LazyService<PodcastService> service_;
    LazyService<DownloadIndex> index_;
};

inline const Provider<PodcastFeedsWithDownloadsManager> podcastFeedsWithDownloadsManagerProvider{
    "podcastFeedsWithDownloadsManagerProvider", Lifetime::autoDispose,
    &PodcastFeedsWithDownloadsManager::fromServices};
