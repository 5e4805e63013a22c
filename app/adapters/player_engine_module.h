#pragma once

#include "platform/completer.h"
#include "player/engine/mpv_engine_options.h"

#include <memory>

class VideoController;

// Builds a new player engine over libmpv and the video controller that draws its video.
class PlayerEngineModule {
public:
    explicit PlayerEngineModule(MpvEngineOptions options = {}) : options_(std::move(options)) {}
    std::shared_ptr<VideoController> videoController() const;
    // Loads the engine's library off the UI thread; videoController() after it does not block
    // on the load. Fails when the library cannot be loaded.
    static Future<void> load();

private:
    MpvEngineOptions options_;
};
