#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The current audio; plays a list from a clicked index.
class CurrentAudioManager : public PlayerChangeMirror<std::optional<Audio>, AudioChange> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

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
