/*
 * Wraps a new engine, which has not loaded libmpv yet, in a new video controller on each call.
 */
#include "adapters/player_engine_module.h"

#include "player/engine/mpv_player_engine.h"
#include "player/engine/video_controller.h"

std::shared_ptr<VideoController> PlayerEngineModule::videoController() const {
    return std::make_shared<VideoController>(MpvPlayerEngine::loadingLater(options_));
}
