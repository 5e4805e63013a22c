#pragma once

#include <qcoro/qcorotask.h>

// The platform's audio session (category and activation of the application's audio).
class AudioSessionPlugin {
public:
    virtual ~AudioSessionPlugin() = default;
    // Sets the session up for music playback.
    virtual QCoro::Task<void> configureForMusic() = 0;
};
