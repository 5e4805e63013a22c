#pragma once

#include "common/data/audio.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QStringList>

#include <memory>
#include <optional>

class RadioService;

// The starred uuids, in the order they were starred (star buttons, side panel, station
// grid). Lives as long as the scope.
class RadioStarStationManager : public AsyncManager<QStringList> {
public:
    explicit RadioStarStationManager(LazyService<RadioService> radio) : radio_(std::move(radio)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<RadioStarStationManager> fromServices(ServiceRegistry& services);

    // Stars or unstars the station when one is given, then reads the set again. A failure
    // leaves the state as it was and reaches the caller.
    QCoro::Task<void> toggleStarredStation(std::optional<Audio> station = std::nullopt);

protected:
    QCoro::Task<QStringList> build(Ref& ref) override;

private:
    LazyService<RadioService> radio_;
};

inline const Provider<RadioStarStationManager> radioStarStationManagerProvider{
    "radioStarStationManagerProvider", Lifetime::keepAlive, &RadioStarStationManager::fromServices};
