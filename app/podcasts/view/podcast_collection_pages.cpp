/*
 * Fills the shell's page slots with factories for the podcast views. Nothing is built at
 * registration: the shell calls the lambdas when it needs a text or widget, and they read the root
 * scope and the current translations at that time. Each widget factory returns a newly allocated
 * widget and keeps no pointer to it, so the caller has to take ownership.
 */
#include "podcasts/view/podcast_collection_pages.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/view/main_page_icon.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/view/podcast_page_side_bar_icon.h"
#include "podcasts/view/podcast_page_sub_title.h"
#include "podcasts/view/podcast_page_title.h"
#include "podcasts/view/podcasts_page.h"
#include "podcasts/view/recent_downloads_button.h"

void PodcastCollectionPages::registerWith(ShellPages& pages) {
    pages.addFixedPage({
        .id = PageIds::podcasts,
        .order = 3,
        .title = [] { return AppLocalizations::of().podcasts(); },
        .icon =
            [](bool selected) {
                return new MainPageIcon(StateScope::root(), selected, AudioType::podcast);
            },
        .page = [] { return new PodcastsPage(StateScope::root()); },
    });
    // Turns the set of subscribed feeds into the list of entries; the title, subtitle and icon
    // factories below each take one such feed.
    pages.podcasts.source =
        MasterSource::of(subscribedPodcastsManagerProvider,
                         [](const OrderedStringSet& feeds) { return feeds.values(); });
    pages.podcasts.title = [](const QString& feedUrl) -> QWidget* {
        return new PodcastPageTitle(StateScope::root(), feedUrl);
    };
    pages.podcasts.subtitle = [](const QString& feedUrl) -> QWidget* {
        return new PodcastPageSubTitle(StateScope::root(), feedUrl);
    };
    pages.podcasts.icon = [](const QString& feedUrl, bool) -> QWidget* {
        return new PodcastPageSideBarIcon(StateScope::root(), feedUrl);
    };
    // A single slot, so a later assignment would replace this button.
    pages.headerAction = [] { return new RecentDownloadsButton(StateScope::root()); };
}
