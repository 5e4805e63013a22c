/*
 * Turns the player service's message signal into async state: build subscribes and returns
 * loading, and each later signal replaces that state through setState.
 */
#include "player/manager/player_message_manager.h"

#include "platform/state/ref.h"
#include "player/service/player_service.h"

std::unique_ptr<PlayerMessageManager> PlayerMessageManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<PlayerMessageManager>(LazyService<PlayerService>::in(services));
}

AsyncValue<QString> PlayerMessageManager::build(Ref& ref) {
    const auto player = player_.get();
    const auto connection =
        connect(player.get(), &PlayerService::message, this, [this](const PlayerMessage& message) {
            if (message.isError()) {
                setState(AsyncValue<QString>::error(message.error, message.text));
            } else {
                setState(AsyncValue<QString>::data(message.text));
            }
        });
    // The connection belongs to this build: left in place, a second build would add another and
    // set the state twice per message.
    ref.onDispose([connection] { QObject::disconnect(connection); });
    return AsyncValue<QString>::loading();
}
