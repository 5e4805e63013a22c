#pragma once

#include "platform/lazy_service.h"
#include "platform/service_registry.h"
#include "platform/state/ref.h"
#include "platform/state/state_manager.h"
#include "player/service/player_service.h"

#include <QObject>

#include <memory>
#include <type_traits>
#include <variant>

// A manager that mirrors one property of the player: each build subscribes to the changes
// of type C published by `Source` (PlayerService or one of its parts), cancels that
// subscription when the build is torn down, and starts from the source's present value, so
// a manager first watched long after start-up shows the present state at once.
template <typename S, typename C, typename Source = PlayerService>
class PlayerChangeMirror : public StateManager<S> {
public:
    explicit PlayerChangeMirror(LazyService<Source> source) : source_(std::move(source)) {}

    // The create function of a mirror's provider: M reads the registry's Source.
    template <typename M>
    static std::unique_ptr<M> fromServices(ServiceRegistry& services) {
        return std::make_unique<M>(LazyService<Source>::in(services));
    }

protected:
    std::shared_ptr<Source> service() const { return source_.get(); }
    // The source's present value of the property.
    virtual S current(const Source& service) const = 0;
    // Applies one change; by default the state becomes the change's value.
    virtual void apply(const C& change) {
        if constexpr (std::is_constructible_v<S, decltype(change.value)>)
            this->setState(S(change.value));
    }

    S build(Ref& ref) override {
        const auto source = service();
        const auto connection = QObject::connect(source.get(), &Source::changed, this,
                                                 [this](const PlayerChange& change) {
                                                     if (auto* c = std::get_if<C>(&change))
                                                         apply(*c);
                                                 });
        ref.onDispose([connection] { QObject::disconnect(connection); });
        return current(*source);
    }

private:
    LazyService<Source> source_;
};
