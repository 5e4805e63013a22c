#pragma once

#include "platform/state/provider_base.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

// A process-wide constant through which a scope creates and finds one manager of
// type M, e.g.
//   inline const Provider<RoutingManager> routingManagerProvider{"routingManagerProvider"};
// By default the manager is default-constructed; pass `create` for anything else.
template <typename M>
class Provider : public ProviderBase {
public:
    using Manager = M;

    explicit Provider(const char* name, Lifetime lifetime = Lifetime::keepAlive,
                      std::function<std::unique_ptr<M>()> create = {})
        : Provider(QString::fromUtf8(name), lifetime, std::move(create)) {}

    explicit Provider(QString name, Lifetime lifetime = Lifetime::keepAlive,
                      std::function<std::unique_ptr<M>()> create = {})
        : ProviderBase(makeCore(std::move(name), lifetime, std::move(create))) {}

private:
    template <typename, typename>
    friend class Family;
    explicit Provider(std::shared_ptr<const ProviderCore> core) : ProviderBase(std::move(core)) {}

    static std::shared_ptr<const ProviderCore> makeCore(
        QString name, Lifetime lifetime, std::function<std::unique_ptr<M>()> create) {
        auto core = std::make_shared<ProviderCore>();
        core->name = std::move(name);
        core->lifetime = lifetime;
        if (create) {
            core->create = [c = std::move(create)]() -> std::unique_ptr<ManagerBase> {
                return c();
            };
        } else if constexpr (std::is_default_constructible_v<M>) {
            core->create = []() -> std::unique_ptr<ManagerBase> { return std::make_unique<M>(); };
        } else {
            throw std::logic_error(
                "a manager without a default constructor needs a create function");
        }
        return core;
    }
};
