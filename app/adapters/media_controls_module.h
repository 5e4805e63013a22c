#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

class MediaControlsHandler;
class PlayerService;

// Starts the system's media controls over the player.
class MediaControlsModule {
public:
    QCoro::Task<std::shared_ptr<MediaControlsHandler>> handler(
        std::shared_ptr<PlayerService> player) const;
};
