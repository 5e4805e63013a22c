#include "adapters/player_engine_module.h"

#include "player/engine/mpv_library.h"
#include "player/engine/mpv_player_engine.h"
#include "player/engine/video_controller.h"

#include <clocale>

std::shared_ptr<VideoController> PlayerEngineModule::videoController() const {
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    // The render context is made with the player, before anything can load.
    return std::make_shared<VideoController>(std::make_shared<MpvPlayerEngine>(options_));
}

Future<void> PlayerEngineModule::load() {
    return MpvLibrary::load();
}
