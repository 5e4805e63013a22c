/*
 * Passes the transport commands to the player service and returns its tasks, so a caller that
 * awaits one meets the service's failure. No command sets the state itself: it starts from
 * isPlaying() and then follows IsPlayingChange through the mirror.
 */
#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// True while playing; plays whole pages and toggles.
class PlayPauseManager : public PlayerChangeMirror<bool, IsPlayingChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // Plays a page from its beginning.
    QCoro::Task<void> play(QList<Audio> audios, QString listName) {
        return service()->play(std::move(audios), std::move(listName));
    }
    QCoro::Task<void> playOrPause() { return service()->playOrPause(); }
    QCoro::Task<void> pause() { return service()->pause(); }
    QCoro::Task<void> resume() { return service()->resume(); }
    QCoro::Task<void> stop() { return service()->stop(); }

protected:
    bool current(const PlayerService& s) const override { return s.isPlaying(); }
};

inline const Provider<PlayPauseManager> playPauseManagerProvider{
    "playPauseManagerProvider", Lifetime::keepAlive,
    &PlayPauseManager::fromServices<PlayPauseManager>};
