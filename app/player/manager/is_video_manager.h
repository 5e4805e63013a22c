#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// Whether the media shows moving pictures.
class IsVideoManager : public PlayerChangeMirror<bool, IsVideoChange> {
protected:
    bool current(const PlayerService& s) const override { return s.isVideo(); }
};

inline const Provider<IsVideoManager> isVideoManagerProvider{"isVideoManagerProvider"};
