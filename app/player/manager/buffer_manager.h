#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The buffered position, changing once per whole second.
class BufferManager : public PlayerChangeMirror<std::optional<Duration>, BufferChange> {
protected:
    std::optional<Duration> current(const PlayerService& s) const override { return s.buffer(); }
};

inline const Provider<BufferManager> bufferManagerProvider{"bufferManagerProvider"};
