#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"
#include "player/service/player_color_tracker.h"

// The player colour taken from the current picture; seeds the application theme.
class PlayerColorManager
    : public PlayerChangeMirror<std::optional<QColor>, ColorChange, PlayerColorTracker> {
public:
    using PlayerChangeMirror::PlayerChangeMirror;

    // For a view that has loaded the current audio's remote picture.
    QCoro::Task<void> setRemoteColorFromImageProvider(QImage image) {
        return service()->setRemoteColorFromImageProvider(std::move(image));
    }

protected:
    std::optional<QColor> current(const PlayerColorTracker& colors) const override {
        return colors.color();
    }
};

inline const Provider<PlayerColorManager> playerColorManagerProvider{
    "playerColorManagerProvider", Lifetime::keepAlive,
    &PlayerColorManager::fromServices<PlayerColorManager>};
