#include "adapters/player_engine_module.h"

#include "player/engine/mpv_library.h"
#include "player/engine/mpv_player_engine.h"

#include <clocale>

std::shared_ptr<PlayerEngine> PlayerEngineModule::videoController() const {
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    return std::make_shared<MpvPlayerEngine>(options_);
}

Future<void> PlayerEngineModule::load() {
    return MpvLibrary::load();
}
