#pragma once

#include "player/engine/mpv_engine_options.h"

#include <memory>

class PlayerEngine;

// Builds a new player engine over libmpv: the one a video view renders from.
class PlayerEngineModule {
public:
    explicit PlayerEngineModule(MpvEngineOptions options = {}) : options_(std::move(options)) {}
    std::shared_ptr<PlayerEngine> videoController() const;

private:
    MpvEngineOptions options_;
};
