#pragma once

#include "platform/plugins/media_session_plugin.h"

// Media controls where the desktop offers none: shows nothing and never asks for anything.
class NoopMediaSession : public MediaSessionPlugin {
    Q_OBJECT
public:
    void setPlaybackState(const MediaSessionState&) override {}
    void setMediaItem(const std::optional<MediaSessionItem>&) override {}
};
