#include "player/manager/player_message_manager.h"

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "player/service/player_service.h"

AsyncValue<QString> PlayerMessageManager::build(Ref& ref) {
    const auto player = ServiceRegistry::instance().get<PlayerService>();
    const auto connection =
        connect(player.get(), &PlayerService::message, this, [this](const PlayerMessage& message) {
            if (message.isError()) {
                setState(AsyncValue<QString>::error(message.error, message.text));
            } else {
                setState(AsyncValue<QString>::data(message.text));
            }
        });
    ref.onDispose([connection] { QObject::disconnect(connection); });
    return AsyncValue<QString>::loading();
}
