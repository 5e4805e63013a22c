/*
 * Publishes the service's set of feeds with downloads, loading the downloads first if that set is
 * empty, and republishes it on each downloadsChanged signal.
 */
#include "podcasts/manager/podcast_feeds_with_downloads_manager.h"

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/podcast_service.h"

#include <QObject>

std::unique_ptr<PodcastFeedsWithDownloadsManager> PodcastFeedsWithDownloadsManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<PodcastFeedsWithDownloadsManager>(
        LazyService<PodcastService>::in(services), LazyService<DownloadIndex>::in(services));
}

QCoro::Task<OrderedStringSet> PodcastFeedsWithDownloadsManager::build(Ref& ref) {
    auto service = service_.get();
    // Empty also covers a loaded index without downloads, so such a build loads again.
    if (service->feedsWithDownloads().isEmpty()) {
        auto loading = index_->loadDownloads();
        co_await std::move(loading);
    }
    // A copy: views must not see the service's set change under them without a notice.
    if (ref.mounted()) {
        // The ref may be dropped during the load, hence the test before connecting. Nothing
        // suspends between here and the return, so the value and the connection start from the
        // same set.
        const auto connection =
            connect(service.get(), &PodcastService::downloadsChanged, this,
                    [this, service = service.get()] { setData(service->feedsWithDownloads()); });
        ref.onDispose([connection] { QObject::disconnect(connection); });
    }
    co_return service->feedsWithDownloads();
}
