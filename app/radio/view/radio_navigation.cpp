/*
 * Sends the radio views to the search page or to a station page. The search routes look up the
 * search port, hand it a change that radioStartSearch completes, and then push the search page
 * without waiting for the search to finish. The functions keep no state; the scope passed in
 * supplies both the services and the routing manager.
 */
#include "radio/view/radio_navigation.h"

#include "common/data/audio_type.h"
#include "common/data/radio_tag_record.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "radio/view/station_page.h"

using namespace Qt::StringLiterals;

namespace {

const QString kRadioNavigationTag = u"RadioNavigation"_s;

// Null when no search port is found; callers then skip the preparation and still open the search
// page.
std::shared_ptr<SearchPort> radioSearchPort(ServiceRegistry& services) {
    auto port = SearchPort::find(services);
    if (!port) Logger::w(u"No search to prepare"_s, kRadioNavigationTag);
    return port;
}

// A radio search drops the list shown before, so the page waits for the new one.
void radioStartSearch(SearchPort& port, SearchChange change) {
    // Both fields are overwritten whatever the caller set, so callers fill in just the search
    // type, query or tag.
    change.audioType = AudioType::radio;
    change.run = SearchChange::Run::afresh;
    detachLogged(port.apply(std::move(change)), kRadioNavigationTag);
}

}  // namespace

void RadioNavigation::openSearchPage(StateScope& scope) {
    scope.read(routingManagerProvider).push(PageIds::search);
}

void RadioNavigation::discover(StateScope& scope, SearchType searchType) {
    if (auto port = radioSearchPort(scope.services())) {
        radioStartSearch(*port, {.searchType = searchType});
    }
    openSearchPage(scope);
}

void RadioNavigation::radioNameSearch(StateScope& scope) {
    if (auto port = radioSearchPort(scope.services())) {
        // The optional holds an empty text here, whereas discover leaves the query unset.
        radioStartSearch(*port, {.searchType = SearchType::radioName,
                                 .query = std::optional<QString>(QString())});
    }
    openSearchPage(scope);
}

void RadioNavigation::searchFavoriteTag(StateScope& scope, const QString& tag) {
    if (auto port = radioSearchPort(scope.services())) {
        radioStartSearch(
            *port, {.searchType = SearchType::radioTag, .tag = RadioTagRecord{tag.toLower(), 1}});
    }
    openSearchPage(scope);
}

void RadioNavigation::searchStationTag(StateScope& scope, const QString& tag) {
    if (auto port = radioSearchPort(scope.services())) {
        radioStartSearch(*port,
                         {.searchType = SearchType::radioTag, .tag = RadioTagRecord{tag, 1}});
    }
    openSearchPage(scope);
}

void RadioNavigation::openStation(StateScope& scope, const QString& uuid, bool starred) {
    auto& routing = scope.read(routingManagerProvider);
    // A starred station is pushed by uuid alone; any other brings a page factory. That factory
    // keeps a pointer to the scope, which has to outlive it.
    if (starred) {
        routing.push(uuid);
        return;
    }
    routing.push(uuid, [scope = &scope, uuid] { return new StationPage(*scope, uuid); });
}
