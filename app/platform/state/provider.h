/*
 * Builds the shared core that a typed provider hands to the scope. The public constructors end in
 * makeCore, which turns the caller's factory into one that takes a ServiceRegistry and returns a
 * ManagerBase; a factory without services is adapted to that form first. No manager is created
 * here: the scope calls the stored factory when it first needs one. Each of these constructions
 * makes a new core, so two providers built separately differ even under the same name.
 */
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
// By default the manager is default-constructed; pass `create` for anything else. A
// `create` that takes the scope's ServiceRegistry hands the manager the services it uses.
template <typename M>
class Provider : public ProviderBase {
public:
    using Manager = M;
    using Create = std::function<std::unique_ptr<M>()>;
    using CreateFrom = std::function<std::unique_ptr<M>(ServiceRegistry&)>;

    explicit Provider(const char* name, Lifetime lifetime = Lifetime::keepAlive, Create create = {})
        : Provider(QString::fromUtf8(name), lifetime, std::move(create)) {}
    explicit Provider(QString name, Lifetime lifetime = Lifetime::keepAlive, Create create = {})
        : ProviderBase(makeCore(std::move(name), lifetime, withoutServices(std::move(create)))) {}
    Provider(const char* name, Lifetime lifetime, CreateFrom create)
        : Provider(QString::fromUtf8(name), lifetime, std::move(create)) {}
    Provider(QString name, Lifetime lifetime, CreateFrom create)
        : ProviderBase(makeCore(std::move(name), lifetime, std::move(create))) {}

private:
    template <typename, typename>
    friend class Family;
    explicit Provider(std::shared_ptr<const ProviderCore> core) : ProviderBase(std::move(core)) {}

    static CreateFrom withoutServices(Create create) {
        // An empty function has to stay empty. Wrapped in the lambda it would look like a real
        // factory, and makeCore would not fall back to the default constructor.
        if (!create) return {};
        return [c = std::move(create)](ServiceRegistry&) { return c(); };
    }

    static std::shared_ptr<const ProviderCore> makeCore(QString name, Lifetime lifetime,
                                                        CreateFrom create) {
        auto core = std::make_shared<ProviderCore>();
        core->name = std::move(name);
        core->lifetime = lifetime;
        if (create) {
            core->create =
                [c = std::move(create)](ServiceRegistry& services) -> std::unique_ptr<ManagerBase> {
                return c(services);
            };
        } else if constexpr (std::is_default_constructible_v<M>) {
            core->create = [](ServiceRegistry&) -> std::unique_ptr<ManagerBase> {
                return std::make_unique<M>();
            };
        } else {
            // Thrown while the provider is constructed, not at the first read. For a provider at
            // namespace scope that is during static initialisation, where an exception ends the
            // program.
            throw std::logic_error(
                "a manager without a default constructor needs a create function");
        }
        return core;
    }
};
