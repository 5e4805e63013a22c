#include "podcasts/view/podcast_page_registrations.h"

#include "common/navigation/shell_pages.h"
#include "extensions/int_x.h"
#include "platform/state/state_scope.h"
#include "player/view/player_view_slots.h"
#include "podcasts/view/podcast_page.h"

#include <QtConcurrent/QtConcurrentRun>

#include <mutex>

void PodcastPageRegistrations::registerWith(ShellPages& pages) {
    if (!pages.podcasts.page)
        pages.podcasts.page = [](const QString& feedUrl) -> QWidget* {
            return new PodcastPage(StateScope::root(), feedUrl);
        };
    // The first episode date builds the locale's date formatters (some 20 ms): on a worker
    // once the window is up, not while an episode list paints.
    pages.firstFrame = [previous = pages.firstFrame](QWidget* shell) {
        if (previous) previous(shell);
        static std::once_flag once;
        std::call_once(
            once, [] { (void)QtConcurrent::run([] { return IntX::unixTimeToDateString(0); }); });
    };
}

void PodcastPageRegistrations::registerWith(PlayerViewSlots& slots) {
    if (!slots.podcastPage)
        slots.podcastPage = [](const QString& feedUrl) -> QWidget* {
            return new PodcastPage(StateScope::root(), feedUrl);
        };
}
