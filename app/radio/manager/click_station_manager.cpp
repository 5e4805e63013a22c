#include "radio/manager/click_station_manager.h"

#include "platform/service_registry.h"
#include "radio/service/radio_service.h"

QCoro::Task<void> ClickStationManager::clickStation(std::optional<QString> uuid) {
    if (!uuid) co_return;
    auto service = ServiceRegistry::instance().get<RadioService>();
    auto clicking = service->clickStation(std::move(*uuid));
    co_await std::move(clicking);
}
