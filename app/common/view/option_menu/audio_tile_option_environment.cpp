/*
 * Both look their service up by type; the environment is handed out as a bare pointer, the hooks
 * with shared ownership.
 */
#include "common/view/option_menu/audio_tile_option_environment.h"

#include "platform/service_registry.h"

AudioTileOptionEnvironment* AudioTileOptionEnvironment::registered(ServiceRegistry& registry) {
    return registry.find<AudioTileOptionEnvironment>().get();
}

std::shared_ptr<AudioTileDialogHooks> AudioTileDialogHooks::registered(ServiceRegistry& registry) {
    return registry.find<AudioTileDialogHooks>();
}
