/*
 * Ties the mirror to DurationChange: the state starts as the player's present duration() and then
 * takes the value of each change through the inherited apply().
 */
#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The media duration, changing once per whole second.
class DurationManager : public PlayerChangeMirror<std::optional<Duration>, DurationChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

protected:
    std::optional<Duration> current(const PlayerService& s) const override { return s.duration(); }
};

inline const Provider<DurationManager> durationManagerProvider{
    "durationManagerProvider", Lifetime::keepAlive,
    &DurationManager::fromServices<DurationManager>};
