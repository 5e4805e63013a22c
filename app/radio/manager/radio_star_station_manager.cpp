/*
 * Publishes the starred uuids: build reads them through the service, and a toggle changes one
 * station, then reads the whole list again instead of editing it in memory.
 */
#include "radio/manager/radio_star_station_manager.h"

#include "platform/service_registry.h"
#include "radio/service/radio_service.h"

#include <QPointer>

std::unique_ptr<RadioStarStationManager> RadioStarStationManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<RadioStarStationManager>(LazyService<RadioService>::in(services));
}

QCoro::Task<QStringList> RadioStarStationManager::build(Ref&) {
    return radio_.get()->getStarredStations();
}

QCoro::Task<void> RadioStarStationManager::toggleStarredStation(std::optional<Audio> station) {
    QPointer<QObject> alive(this);
    // Held locally because the manager may be destroyed during the first await, before the second
    // call needs the service.
    auto service = radio_.get();
    if (station) {
        auto toggling = service->toggleStarredStation(*station);
        co_await std::move(toggling);
    }
    auto reading = service->getStarredStations();
    QStringList uuids = co_await std::move(reading);
    if (alive) setData(std::move(uuids));
}
