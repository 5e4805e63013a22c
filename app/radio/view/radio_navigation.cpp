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

std::shared_ptr<SearchPort> radioSearchPort() {
    auto port = SearchPort::find();
    if (!port) Logger::w(u"No search to prepare"_s, kRadioNavigationTag);
    return port;
}

void radioStartSearch(SearchPort& port) {
    detachLogged(port.search(true, false), kRadioNavigationTag);
}

}  // namespace

void RadioNavigation::openSearchPage() {
    StateScope::root().read(routingManagerProvider).push(PageIds::search);
}

void RadioNavigation::discover(SearchType searchType) {
    if (auto port = radioSearchPort()) {
        port->setAudioType(AudioType::radio);
        port->setSearchType(searchType);
        radioStartSearch(*port);
    }
    openSearchPage();
}

void RadioNavigation::radioNameSearch() {
    if (auto port = radioSearchPort()) {
        port->setAudioType(AudioType::radio);
        port->setSearchType(SearchType::radioName);
        port->setSearchQuery(QString());
        radioStartSearch(*port);
    }
    openSearchPage();
}

void RadioNavigation::searchFavoriteTag(const QString& tag) {
    if (auto port = radioSearchPort()) {
        port->setAudioType(AudioType::radio);
        port->setSearchType(SearchType::radioTag);
        port->setTag(RadioTagRecord{tag.toLower(), 1});
        radioStartSearch(*port);
    }
    openSearchPage();
}

void RadioNavigation::searchStationTag(const QString& tag) {
    if (auto port = radioSearchPort()) {
        port->setTag(RadioTagRecord{tag, 1});
        port->setAudioType(AudioType::radio);
        port->setSearchType(SearchType::radioTag);
        radioStartSearch(*port);
    }
    openSearchPage();
}

void RadioNavigation::openStation(const QString& uuid, bool starred) {
    auto& routing = StateScope::root().read(routingManagerProvider);
    if (starred) {
        routing.push(uuid);
        return;
    }
    routing.push(uuid, [uuid] { return new StationPage(uuid); });
}
