/*
 * Exposes the service's playback rate as state: current reads it, and setRate leaves the state as
 * it is and returns the service's task, so awaiting it awaits the service.
 */
#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The playback rate.
class RateManager : public PlayerChangeMirror<double, RateChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    QCoro::Task<void> setRate(double rate) { return service()->setRate(rate); }

protected:
    double current(const PlayerService& s) const override { return s.rate(); }
};

inline const Provider<RateManager> rateManagerProvider{"rateManagerProvider", Lifetime::keepAlive,
                                                       &RateManager::fromServices<RateManager>};
