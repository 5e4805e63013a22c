/*
 * Ties the mirror to IsVideoChange: isVideo() gives the state its first value, and the inherited
 * apply() takes over the value of each change.
 */
#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// Whether the media shows moving pictures.
class IsVideoManager : public PlayerChangeMirror<bool, IsVideoChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

protected:
    bool current(const PlayerService& s) const override { return s.isVideo(); }
};

inline const Provider<IsVideoManager> isVideoManagerProvider{
    "isVideoManagerProvider", Lifetime::keepAlive, &IsVideoManager::fromServices<IsVideoManager>};
