/*
 * Ties the mirror to BufferChange: build() seeds the state from buffer(), and each later change
 * replaces it with its value through the inherited apply().
 */
#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The buffered position, changing once per whole second.
class BufferManager : public PlayerChangeMirror<std::optional<Duration>, BufferChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

protected:
    std::optional<Duration> current(const PlayerService& s) const override { return s.buffer(); }
};

inline const Provider<BufferManager> bufferManagerProvider{
    "bufferManagerProvider", Lifetime::keepAlive, &BufferManager::fromServices<BufferManager>};
