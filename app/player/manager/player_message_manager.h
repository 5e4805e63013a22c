#pragma once

#include "platform/state/async_value.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>

// The newest entry of the player's message stream: loading before the first one, then
// the text, or the failure that the player reported. Every message notifies, also a
// text equal to the one before.
class PlayerMessageManager : public StateManager<AsyncValue<QString>> {
public:
    PlayerMessageManager() { setNotifyOnEverySet(true); }

protected:
    AsyncValue<QString> build(Ref& ref) override;
};

inline const Provider<PlayerMessageManager> playerMessageProvider{"playerMessageProvider"};
