#include "podcasts/view/podcast_collection_pages.h"

#include "common/navigation/shell_pages.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/podcast_page_side_bar_icon.h"
#include "podcasts/view/podcast_page_sub_title.h"
#include "podcasts/view/podcast_page_title.h"
#include "podcasts/view/podcasts_page.h"
#include "podcasts/view/recent_downloads_button.h"

void PodcastCollectionPages::registerWith(ShellPages& pages) {
    pages.setPage(PodcastsPage::pageId, [] { return new PodcastsPage; });
    pages.podcasts.source =
        MasterSource::of(subscribedPodcastsManagerProvider,
                         [](const OrderedStringSet& feeds) { return feeds.values(); });
    pages.podcasts.title = [](const QString& feedUrl) -> QWidget* {
        return new PodcastPageTitle(feedUrl);
    };
    pages.podcasts.subtitle = [](const QString& feedUrl) -> QWidget* {
        return new PodcastPageSubTitle(feedUrl);
    };
    pages.podcasts.icon = [](const QString& feedUrl, bool) -> QWidget* {
        return new PodcastPageSideBarIcon(feedUrl);
    };
    pages.headerAction = [] { return new RecentDownloadsButton; };
}
