#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_value.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

#include <memory>

class PlayerService;

// The newest entry of the player's message stream: loading before the first one, then
// the text, or the failure that the player reported. Every message notifies, also a
// text equal to the one before.
class PlayerMessageManager : public StateManager<AsyncValue<QString>> {
public:
    explicit PlayerMessageManager(LazyService<PlayerService> player) : player_(std::move(player)) {
        setNotifyOnEverySet(true);
    }
    static std::unique_ptr<PlayerMessageManager> fromServices(ServiceRegistry& services);

protected:
    AsyncValue<QString> build(Ref& ref) override;

private:
    LazyService<PlayerService> player_;
};

inline const Provider<PlayerMessageManager> playerMessageProvider{
    "playerMessageProvider", Lifetime::keepAlive, &PlayerMessageManager::fromServices};
