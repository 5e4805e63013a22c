#pragma once

#include "platform/state/provider.h"
#include "player/manager/player_change_mirror.h"

// The player colour taken from the current picture; seeds the application theme.
class PlayerColorManager : public PlayerChangeMirror<std::optional<QColor>, ColorChange> {
public:
    // For a view that has loaded the current audio's remote picture.
    QCoro::Task<void> setRemoteColorFromImageProvider(QImage image) {
        return service()->setRemoteColorFromImageProvider(std::move(image));
    }

protected:
    std::optional<QColor> current(const PlayerService& s) const override { return s.color(); }
};

inline const Provider<PlayerColorManager> playerColorManagerProvider{"playerColorManagerProvider"};
