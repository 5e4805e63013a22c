#pragma once

#include "platform/plugins/audio_session_plugin.h"

// The desktop routes audio itself (through libmpv's output): nothing to set up.
class NullAudioSession : public AudioSessionPlugin {
public:
    QCoro::Task<void> configureForMusic() override { co_return; }
};
