#pragma once

#include "common/data/audio.h"
#include "platform/state/state_scope.h"

#include <QStringList>

#include <optional>

// The starred uuids, in the order they were starred (star buttons, side panel, station
// grid). Lives as long as the scope.
class RadioStarStationManager : public AsyncManager<QStringList> {
public:
    // Stars or unstars the station when one is given, then reads the set again. A failure
    // leaves the state as it was and reaches the caller.
    QCoro::Task<void> toggleStarredStation(std::optional<Audio> station = std::nullopt);

protected:
    QCoro::Task<QStringList> build(Ref& ref) override;
};

inline const Provider<RadioStarStationManager> radioStarStationManagerProvider{
    "radioStarStationManagerProvider"};
