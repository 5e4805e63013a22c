#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The volume, 0 to 100.
class VolumeManager : public PlayerChangeMirror<std::optional<double>, VolumeChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // The state follows at once, so a slider follows its thumb without waiting for the engine.
    QCoro::Task<void> setVolume(double volume) {
        setState(volume);
        return service()->setVolume(volume);
    }

protected:
    std::optional<double> current(const PlayerService& s) const override { return s.volume(); }
};

inline const Provider<VolumeManager> volumeManagerProvider{
    "volumeManagerProvider", Lifetime::keepAlive, &VolumeManager::fromServices<VolumeManager>};
