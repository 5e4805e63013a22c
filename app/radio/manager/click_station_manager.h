#pragma once

#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QString>

#include <memory>
#include <optional>
#include <variant>

class RadioService;

// Counts a play of a station in the directory. Holds no state.
class ClickStationManager : public StateManager<std::monostate> {
public:
    explicit ClickStationManager(LazyService<RadioService> radio) : radio_(std::move(radio)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<ClickStationManager> fromServices(ServiceRegistry& services);

    // Nothing without a uuid; failures are only logged.
    QCoro::Task<void> clickStation(std::optional<QString> uuid);

private:
    LazyService<RadioService> radio_;
};

inline const Provider<ClickStationManager> clickStationManagerProvider{
    "clickStationManagerProvider", Lifetime::keepAlive, &ClickStationManager::fromServices};
