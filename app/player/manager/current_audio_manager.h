#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The current audio; plays a list from a clicked index.
class CurrentAudioManager : public PlayerChangeMirror<std::optional<Audio>, AudioChange> {
public:
    explicit CurrentAudioManager(LazyService<PlayerService> player)
        : PlayerChangeMirror(std::move(player)) {
        // The same file with its tags just saved equals the audio before: shown all the same.
        setNotifyOnEverySet(true);
    }

    QCoro::Task<void> play(QList<Audio> audios, QString listName, std::optional<int> index = {}) {
        return service()->play(std::move(audios), std::move(listName), index);
    }
    // Stores the current podcast episode's position.
    QCoro::Task<void> safeCurrentAudioPosition() { return service()->safeCurrentAudioPosition(); }

protected:
    std::optional<Audio> current(const PlayerService& s) const override { return s.audio(); }
};

inline const Provider<CurrentAudioManager> currentAudioManagerProvider{
    "currentAudioManagerProvider", Lifetime::keepAlive,
    &CurrentAudioManager::fromServices<CurrentAudioManager>};
