#include "podcasts/view/podcast_page_registrations.h"

#include "common/navigation/shell_pages.h"
#include "player/view/player_view_slots.h"
#include "podcasts/view/podcast_page.h"

void PodcastPageRegistrations::registerWith(ShellPages& pages) {
    if (!pages.podcasts.page)
        pages.podcasts.page = [](const QString& feedUrl) -> QWidget* {
            return new PodcastPage(feedUrl);
        };
}

void PodcastPageRegistrations::registerWith(PlayerViewSlots& slots) {
    if (!slots.podcastPage)
        slots.podcastPage = [](const QString& feedUrl) -> QWidget* {
            return new PodcastPage(feedUrl);
        };
}
