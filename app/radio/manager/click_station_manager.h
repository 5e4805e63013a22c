#pragma once

#include "platform/state/state_scope.h"

#include <QString>

#include <optional>
#include <variant>

// Counts a play of a station in the directory. Holds no state.
class ClickStationManager : public StateManager<std::monostate> {
public:
    // Nothing without a uuid; failures are only logged.
    QCoro::Task<void> clickStation(std::optional<QString> uuid);
};

inline const Provider<ClickStationManager> clickStationManagerProvider{
    "clickStationManagerProvider"};
