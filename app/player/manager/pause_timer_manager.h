#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// True while a pause timer runs.
class PauseTimerManager : public PlayerChangeMirror<bool, TimerChange> {
public:
    // Starts, replaces or (with no duration) cancels the timer; `message` is shown when it
    // fires or is cancelled. The state follows at once.
    void setTimer(std::optional<Duration> duration, QString message) {
        const auto player = service();
        player->setPauseTimer(duration, std::move(message));
        setState(player->hasPauseTimer());
    }

protected:
    bool current(const PlayerService& s) const override { return s.hasPauseTimer(); }
};

inline const Provider<PauseTimerManager> pauseTimerManagerProvider{"pauseTimerManagerProvider"};
