/*
 * Registers a media-controls handler for the given player with the platform's plugins and yields
 * it once the registration has finished.
 */
#include "adapters/media_controls_module.h"

#include "platform/plugins/platform_plugins.h"
#include "player/service/media_controls_handler.h"
#include "player/service/player_service.h"

QCoro::Task<std::shared_ptr<MediaControlsHandler>> MediaControlsModule::handler(
    std::shared_ptr<PlayerService> player) const {
    auto registering = registerMediaControlsHandler(std::move(player), PlatformPlugins::instance());
    co_return co_await std::move(registering);
}
