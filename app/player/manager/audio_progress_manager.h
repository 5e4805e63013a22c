#pragma once

#include "platform/state/provider.h"
#include "player/data/audio_progress_state.h"
#include "player/manager/player_change_mirror.h"
#include "player/service/player_state_store.h"

// Podcast positions, and the progress of marking episodes played or unplayed.
class AudioProgressManager
    : public PlayerChangeMirror<AudioProgressState, LastPositionsChange, PlayerStateStore> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // True: each episode's position becomes its duration (played); false: positions cleared.
    // The flags are reset and the positions refreshed even when the store fails; the
    // failure then reaches the caller.
    QCoro::Task<void> toggleAudiosProgress(QList<Audio> audios, bool value);
    // Forgets every position; the state is empty at once afterwards.
    QCoro::Task<void> clearAll();

protected:
    AudioProgressState current(const PlayerStateStore& store) const override {
        return AudioProgressState{store.lastPositions(), false, false};
    }
    void apply(const LastPositionsChange& change) override {
        AudioProgressState next = state();
        next.lastPositions = change.value;
        setState(next);
    }
};

inline const Provider<AudioProgressManager> audioProgressManagerProvider{
    "audioProgressManagerProvider", Lifetime::keepAlive,
    &AudioProgressManager::fromServices<AudioProgressManager>};
