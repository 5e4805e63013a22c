#include "common/view/option_menu/audio_tile_option_environment.h"

#include "platform/service_registry.h"

AudioTileOptionEnvironment* AudioTileOptionEnvironment::registered(ServiceRegistry& registry) {
    if (!registry.isRegistered<AudioTileOptionEnvironment>()) return nullptr;
    return registry.get<AudioTileOptionEnvironment>().get();
}

std::shared_ptr<AudioTileDialogHooks> AudioTileDialogHooks::registered(ServiceRegistry& registry) {
    if (!registry.isRegistered<AudioTileDialogHooks>()) return nullptr;
    return registry.get<AudioTileDialogHooks>();
}
