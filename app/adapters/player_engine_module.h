#pragma once

#include "platform/completer.h"
#include "player/engine/mpv_engine_options.h"

#include <memory>

class PlayerEngine;

// Builds a new player engine over libmpv: the one a video view renders from.
class PlayerEngineModule {
public:
    explicit PlayerEngineModule(MpvEngineOptions options = {}) : options_(std::move(options)) {}
    std::shared_ptr<PlayerEngine> videoController() const;
    // Loads the engine's library off the UI thread; videoController() after it does not block
    // on the load. Fails when the library cannot be loaded.
    static Future<void> load();

private:
    MpvEngineOptions options_;
};
