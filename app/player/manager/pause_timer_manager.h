#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"
#include "player/service/pause_timer.h"

// True while a pause timer runs.
class PauseTimerManager : public PlayerChangeMirror<bool, TimerChange, PauseTimer> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // Starts, replaces or (with no duration) cancels the timer; `message` is shown when it
    // fires or is cancelled. The state follows at once.
    void setTimer(std::optional<Duration> duration, QString message) {
        const auto timer = service();
        timer->set(duration, std::move(message));
        setState(timer->isRunning());
    }

protected:
    bool current(const PauseTimer& timer) const override { return timer.isRunning(); }
};

inline const Provider<PauseTimerManager> pauseTimerManagerProvider{
    "pauseTimerManagerProvider", Lifetime::keepAlive,
    &PauseTimerManager::fromServices<PauseTimerManager>};
