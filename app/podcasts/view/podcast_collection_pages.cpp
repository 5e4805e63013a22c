#include "podcasts/view/podcast_collection_pages.h"

#include "common/navigation/shell_pages.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/podcast_side_bar_entry.h"
#include "podcasts/view/podcasts_page.h"
#include "podcasts/view/recent_downloads_button.h"

void PodcastCollectionPages::registerWith(ShellPages& pages) {
    pages.setPage(PodcastsPage::pageId, [] { return new PodcastsPage; });
    pages.podcasts.source = MasterSource::of(
        subscribedPodcastsManagerProvider, [](const OrderedStringSet& feeds) { return feeds.values(); });
    pages.podcasts.title = [](const QString& feedUrl) { return PodcastSideBarEntry::title(feedUrl); };
    pages.podcasts.subtitle = [](const QString& feedUrl) {
        return PodcastSideBarEntry::subtitle(feedUrl);
    };
    pages.podcasts.icon = [](const QString& feedUrl, bool) { return PodcastSideBarEntry::icon(feedUrl); };
    pages.headerAction = [] { return new RecentDownloadsButton; };
}
