/*
 * Exposes the service's repeat mode as state: current reads it from the service, while cycle only
 * asks the service to move on and sets no state of its own.
 */
#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The repeat mode.
class PlaylistModeManager : public PlayerChangeMirror<RepeatMode, PlaylistModeChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // none, then loop, then single, then none again.
    void cycle() { service()->setPlaylistMode(); }

protected:
    RepeatMode current(const PlayerService& s) const override { return s.playlistMode(); }
};

inline const Provider<PlaylistModeManager> playlistModeManagerProvider{
    "playlistModeManagerProvider", Lifetime::keepAlive,
    &PlaylistModeManager::fromServices<PlaylistModeManager>};
