#pragma once

#include "player/engine/mpv_engine_options.h"

#include <memory>

class VideoController;

// Builds a new player engine over libmpv and the video controller that draws its video. The
// engine loads libmpv when asked to (PlayerEngine::load) or at its first open: building it
// costs nothing, so the window's first page never waits for libmpv.
class PlayerEngineModule {
public:
    explicit PlayerEngineModule(MpvEngineOptions options = {}) : options_(std::move(options)) {}
    std::shared_ptr<VideoController> videoController() const;

private:
    MpvEngineOptions options_;
};
