/*
 * Forwards a station play to the radio service and waits until it is done.
 */
#include "radio/manager/click_station_manager.h"

#include "platform/service_registry.h"
#include "radio/service/radio_service.h"

std::unique_ptr<ClickStationManager> ClickStationManager::fromServices(ServiceRegistry& services) {
    return std::make_unique<ClickStationManager>(LazyService<RadioService>::in(services));
}

QCoro::Task<void> ClickStationManager::clickStation(std::optional<QString> uuid) {
    // Without a uuid the service is not even fetched.
    if (!uuid) co_return;
    auto service = radio_.get();
    auto clicking = service->clickStation(std::move(*uuid));
    co_await std::move(clicking);
}
