#pragma once

#include "platform/state/provider.h"

#include <QString>

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

template <typename A>
concept DefaultFamilyPrintable = std::is_same_v<A, QString> || std::is_arithmetic_v<A> ||
    std::is_enum_v<A> || requires(const A& a) {
    { a.toString() } -> std::convertible_to<QString>;
};

template <typename A>
QString defaultFamilyPrint(const A& arg) {
    if constexpr (std::is_same_v<A, QString>) {
        return arg;
    } else if constexpr (std::is_same_v<A, bool>) {
        return arg ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_enum_v<A>) {
        return QString::number(std::underlying_type_t<A>(arg));
    } else if constexpr (std::is_arithmetic_v<A>) {
        return QString::number(arg);
    } else {
        return arg.toString();
    }
}

// How a family keys, prints and builds its members (see Family).
template <typename M, typename Arg>
struct FamilyOptions {
    std::function<FamilyKey(const Arg&)> key = {};
    std::function<QString(const Arg&)> print = {};
    std::function<std::unique_ptr<M>(const Arg&)> create = {};
    // Instead of `create`: also gets the scope's registry, to hand the manager its services.
    std::function<std::unique_ptr<M>(ServiceRegistry&, const Arg&)> createFrom = {};
};

// A provider per argument: `family(arg)` gives the provider of that argument. Members
// with equal keys are one provider (one manager per scope); each is printed as
// "name(printed argument)". The key is the argument itself when it has == and a hash;
// any other argument type must give `key` (and `print` when it has no text form):
//   inline const Family<FindAlbumManager, int> findAlbumManagerProvider{
//       "findAlbumManagerProvider", Lifetime::autoDispose};
//   inline const Family<TitlesManager, ArtistQuery> titlesProvider{
//       "titlesProvider", Lifetime::autoDispose,
//       {.key = [](const ArtistQuery& q) { return FamilyKey(std::pair(q.artist, int(q.filter))); },
//        .print = [](const ArtistQuery& q) { return q.artist + u", "_s + q.filterName(); }}};
// By default the manager is constructed from the argument: M(arg); `createFrom` also gets
// the scope's registry, to pass the manager its services.
template <typename M, typename Arg>
class Family : public FamilyBase {
public:
    using Manager = M;
    using Argument = Arg;

    using Options = FamilyOptions<M, Arg>;

    explicit Family(const char* name, Lifetime lifetime = Lifetime::keepAlive, Options options = {})
        : Family(QString::fromUtf8(name), lifetime, std::move(options)) {}

    explicit Family(QString name, Lifetime lifetime = Lifetime::keepAlive, Options options = {})
        : FamilyBase(std::move(name), lifetime),
          options_(std::make_shared<Options>(std::move(options))) {
        if (!options_->key) {
            if constexpr (FamilyKeyable<Arg>) {
                options_->key = [](const Arg& a) { return FamilyKey(a); };
            } else {
                throw std::logic_error(
                    "a family whose argument has no == and hash needs a key function");
            }
        }
        if (!options_->print) {
            if constexpr (DefaultFamilyPrintable<Arg>) {
                options_->print = [](const Arg& a) { return defaultFamilyPrint(a); };
            } else {
                throw std::logic_error(
                    "a family whose argument has no text form needs a print function");
            }
        }
        if (options_->create && !options_->createFrom) {
            options_->createFrom = [c = options_->create](ServiceRegistry&, const Arg& a) {
                return c(a);
            };
        }
        if (!options_->createFrom) {
            if constexpr (std::is_constructible_v<M, const Arg&>) {
                options_->createFrom = [](ServiceRegistry&, const Arg& a) {
                    return std::make_unique<M>(a);
                };
            } else {
                throw std::logic_error(
                    "a family whose manager cannot be built from the argument needs a create "
                    "function");
            }
        }
    }

    Provider<M> operator()(const Arg& arg) const {
        auto core = std::make_shared<ProviderCore>();
        core->name = name() + QLatin1Char('(') + options_->print(arg) + QLatin1Char(')');
        core->lifetime = lifetime_;
        core->family = name_;
        core->key = options_->key(arg);
        core->create = [options = options_,
                        arg](ServiceRegistry& services) -> std::unique_ptr<ManagerBase> {
            return options->createFrom(services, arg);
        };
        return Provider<M>(std::move(core));
    }

private:
    std::shared_ptr<Options> options_;
};
