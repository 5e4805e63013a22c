#pragma once

#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "platform/state/state_manager.h"
#include "player/service/player_service.h"

#include <QObject>

#include <memory>
#include <type_traits>

// A manager that mirrors one property of PlayerService: each build subscribes to the
// service's changes of type C, cancels that subscription when the build is torn down,
// and starts from the service's present value, so a manager first watched long after
// start-up shows the present state at once.
template <typename S, typename C>
class PlayerChangeMirror : public StateManager<S> {
protected:
    static std::shared_ptr<PlayerService> service() {
        return ServiceRegistry::instance().get<PlayerService>();
    }
    // The service's present value of the property.
    virtual S current(const PlayerService& service) const = 0;
    // Applies one change; by default the state becomes the change's value.
    virtual void apply(const C& change) {
        if constexpr (std::is_constructible_v<S, decltype(change.value)>)
            this->setState(S(change.value));
    }

    S build(Ref& ref) override {
        const auto player = service();
        const auto connection =
            player->template onChange<C>(this, [this](const C& change) { apply(change); });
        ref.onDispose([connection] { QObject::disconnect(connection); });
        return current(*player);
    }
};
