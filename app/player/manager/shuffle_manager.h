#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// Shuffle on or off.
class ShuffleManager : public PlayerChangeMirror<bool, ShuffleChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // Asks for the negation of the mirrored state (not the service's): two toggles before
    // the service confirms ask for the same value.
    QCoro::Task<void> toggle() { return service()->setShuffle(!state()); }
    QCoro::Task<void> setShuffle(bool value) { return service()->setShuffle(value); }

protected:
    bool current(const PlayerService& s) const override { return s.shuffle(); }
};

inline const Provider<ShuffleManager> shuffleManagerProvider{
    "shuffleManagerProvider", Lifetime::keepAlive, &ShuffleManager::fromServices<ShuffleManager>};
