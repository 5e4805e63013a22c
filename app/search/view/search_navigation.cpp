#include "search/view/search_navigation.h"

#include "common/data/audio_page_type.h"
#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "platform/logger.h"
#include "search/view/search_page_slots.h"

using namespace Qt::StringLiterals;

namespace {
void searchPush(const QString& pageId, std::function<QWidget*()> builder) {
    RoutingManager* routing = rootRoutingManager();
    if (!routing) return;
    try {
        routing->push(pageId, std::move(builder));
    } catch (const std::exception& e) {
        Logger::e(e, u"SearchNavigation"_s);
    }
}
}  // namespace

void SearchNavigation::openStation(const QString& uuid) {
    auto slots = SearchPageSlots::find();
    if (!slots || !slots->stationPage) return;
    searchPush(uuid, [page = slots->stationPage, uuid] { return page(uuid); });
}

void SearchNavigation::openPodcast(const QString& feedUrl, const std::optional<QString>& genre) {
    auto slots = SearchPageSlots::find();
    if (!slots || !slots->podcastPage) return;
    searchPush(feedUrl,
               [page = slots->podcastPage, feedUrl, genre] { return page(feedUrl, genre); });
}

void SearchNavigation::playStation(const QString& uuid) {
    if (auto port = PlayAnywherePort::find()) port->play(AudioPageType::radio, uuid);
}

void SearchNavigation::playPodcast(const QString& feedUrl) {
    if (auto port = PlayAnywherePort::find()) port->play(AudioPageType::podcast, feedUrl);
}

void SearchNavigation::pop() {
    if (RoutingManager* routing = rootRoutingManager()) routing->pop();
}
