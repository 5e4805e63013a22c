/*
 * Opens the pages of search results and starts their playback, using what the given scope provides
 * at the moment of the call. Opening looks up the page slot, wraps it with its arguments in a
 * builder and pushes that through the scope's router; playing goes straight to the play-anywhere
 * port. Nothing is kept between calls, and a missing router, slot or port makes the call do
 * nothing.
 */
#include "search/view/search_navigation.h"

#include "common/data/audio_page_type.h"
#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "search/view/search_page_slots.h"

using namespace Qt::StringLiterals;

namespace {
// An exception from the push is logged and goes no further, so a page that fails to open does not
// unwind into the click handler.
void searchPush(StateScope& scope, const QString& pageId, std::function<QWidget*()> builder) {
    RoutingManager* routing = routingManagerIn(scope);
    if (!routing) return;
    try {
        routing->push(pageId, std::move(builder));
    } catch (const std::exception& e) {
        Logger::e(e, u"SearchNavigation"_s);
    }
}
}  // namespace

void SearchNavigation::openStation(StateScope& scope, const QString& uuid) {
    auto slots = SearchPageSlots::in(scope.services());
    if (!slots || !slots->stationPage) return;
    // The builder holds its own copies of the page function and the uuid, so it does not depend on
    // the slots or the caller's string when it runs.
    searchPush(scope, uuid, [page = slots->stationPage, uuid] { return page(uuid); });
}

void SearchNavigation::openPodcast(StateScope& scope, const QString& feedUrl,
                                   const std::optional<QString>& genre) {
    auto slots = SearchPageSlots::in(scope.services());
    if (!slots || !slots->podcastPage) return;
    searchPush(scope, feedUrl,
               [page = slots->podcastPage, feedUrl, genre] { return page(feedUrl, genre); });
}

void SearchNavigation::playStation(StateScope& scope, const QString& uuid) {
    if (auto port = PlayAnywherePort::find(scope.services()))
        port->play(AudioPageType::radio, uuid);
}

void SearchNavigation::playPodcast(StateScope& scope, const QString& feedUrl) {
    if (auto port = PlayAnywherePort::find(scope.services()))
        port->play(AudioPageType::podcast, feedUrl);
}

void SearchNavigation::pop(StateScope& scope) {
    if (RoutingManager* routing = routingManagerIn(scope)) routing->pop();
}
