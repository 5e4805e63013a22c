#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The playback position, changing once per whole second.
class PositionManager : public PlayerChangeMirror<std::optional<Duration>, PositionChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    QCoro::Task<void> seek(Duration position) { return service()->seek(position); }
    // Seeks by whole seconds from the last known position; nothing without one or when
    // the target would be before the start. No upper bound: the engine clamps.
    QCoro::Task<void> seekInSeconds(int seconds);

protected:
    std::optional<Duration> current(const PlayerService& s) const override { return s.position(); }
};

inline const Provider<PositionManager> positionManagerProvider{
    "positionManagerProvider", Lifetime::keepAlive,
    &PositionManager::fromServices<PositionManager>};
