#pragma once

// The state scope: managers that hold the state pages draw, created on first use and
// kept or dropped by their provider's lifetime. Include this header to use it.
//
// A provider and a manager with a plain state:
//
//   class FullWindowModeManager : public StateManager<bool> {
//   public:
//       void set(bool on) { setState(on); }
//   protected:
//       bool build(Ref&) override { return false; }
//   };
//   inline const Provider<FullWindowModeManager> fullWindowModeManagerProvider{
//       "fullWindowModeManagerProvider"};
//
// A manager that mirrors a service: the provider builds it with the service from the
// scope's registry; it subscribes in build, cancels in onDispose and returns the current
// value. A rebuild tears the old build down first, so one subscription is live.
//
//   inline const Provider<CurrentAudioManager> currentAudioManagerProvider{
//       "currentAudioManagerProvider", Lifetime::keepAlive, [](ServiceRegistry& services) {
//           return std::make_unique<CurrentAudioManager>(services.get<PlayerService>());
//       }};
//   std::optional<Audio> CurrentAudioManager::build(Ref& ref) {
//       auto c = connect(player_.get(), &PlayerService::audioChanged, this,
//                        [this](const std::optional<Audio>& a) { setState(a); });
//       ref.onDispose([c] { QObject::disconnect(c); });
//       return player_->audio();
//   }
//
// A family (one manager per argument, named "findAlbumManagerProvider(42)") and a
// manager that loads: build is a coroutine, the state is AsyncValue<T>. A family's
// `createFrom` gets the registry and the argument.
//
//   class FindAlbumManager : public AsyncManager<QList<Audio>> {
//   public:
//       FindAlbumManager(std::shared_ptr<LibraryService> service, int albumId)
//           : service_(std::move(service)), albumId_(albumId) {}
//   protected:
//       QCoro::Task<QList<Audio>> build(Ref& ref) override {
//           RefX::cacheFor(ref, std::chrono::seconds(300));    // optional
//           co_await ref.watchFuture(localAudioManagerProvider); // rebuilt on a new load
//           co_return co_await service_->findAlbum(albumId_);
//       }
//   private:
//       std::shared_ptr<LibraryService> service_;
//       int albumId_;
//   };
//   inline const Family<FindAlbumManager, int> findAlbumManagerProvider{
//       "findAlbumManagerProvider", Lifetime::autoDispose,
//       {.createFrom = [](ServiceRegistry& services, const int& id) {
//           return std::make_unique<FindAlbumManager>(services.get<LibraryService>(), id);
//       }}};
//
// A widget watches through a handle it holds (or an owner QObject whose destruction
// ends the watch), and listens with (previous, next):
//
//   album_ = scope.watch(findAlbumManagerProvider(id), [this] { update(); });
//   album_->state().when([](const QList<Audio>& titles) {...},
//                        [](std::exception_ptr, const QString& text) {...},
//                        [](std::optional<double> progress) {...});
//   scope.watch(fullWindowModeManagerProvider, this, [this](bool on) { setFull(on); });
//   scope.listen(tracksSyncedManagerProvider, this,
//                [this](const AsyncValue<bool>* previous, const AsyncValue<bool>& next) {...});
//   scope.read(fullWindowModeManagerProvider).set(true);   // one-off, no watch
//   scope.invalidate(findAlbumManagerProvider(id));
//   int n = co_await scope.future(findAlbumManagerProvider(id));  // the pending value
//
// A listener is not called for the state that exists when it starts; `previous` is
// the state before each change (null only for the call that fireImmediately makes).
// An operation of a loading manager sets setLoading(), then `if (!co_await guard(work))
// co_return;` (data or error; false when the manager was dropped meanwhile). A manager
// fed by a stream calls setNotifyOnEverySet(true) in its constructor.
//
// A view takes the scope it watches through its constructor; StateScope::root(), the
// application's scope, is read only where pages are made. Tests make their own scope.
// Everything runs on the UI thread.

#include "platform/state/async_manager.h"
#include "platform/state/async_value.h"
#include "platform/state/family.h"
#include "platform/state/keep_alive_link.h"
#include "platform/state/manager_base.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"
#include "platform/state/state_disposed_exception.h"
#include "platform/state/state_manager.h"
#include "platform/state/state_observer.h"
#include "platform/state/subscription.h"
#include "platform/state/watch.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

// The default callback of a watch: nothing.
class ServiceRegistry;

struct NoStateCallback {
    void operator()() const {}
};

class StateScope {
public:
    // A scope whose observer logs every manager created, failed or disposed. Its managers
    // get their services from the process's registry.
    StateScope();
    // A scope with exactly these observers (not owned; they must outlive the scope).
    explicit StateScope(std::vector<StateObserver*> observers);
    // A scope whose providers build their managers with the services of `services` (not
    // owned; it must outlive the scope).
    StateScope(ServiceRegistry& services, std::vector<StateObserver*> observers);
    // Disposes every manager, dependents before what they depend on (reverse creation order).
    ~StateScope();
    StateScope(const StateScope&) = delete;
    StateScope& operator=(const StateScope&) = delete;

    // The application's scope, set by the root view; tests make their own.
    static StateScope& root();
    static bool hasRoot();
    static void setRoot(StateScope* scope);

    // Where this scope's providers take the services they pass to their managers.
    ServiceRegistry& services() const { return *services_; }

    // The manager, created (and built) if needed, without watching it. A build that
    // throws reaches the caller. An auto-dispose manager that nobody watches is dropped
    // after the current event-loop turn.
    template <typename M>
    M& read(const Provider<M>& provider) {
        return static_cast<M&>(readErased(provider));
    }

    // Watches until the returned handle goes; onChange() or onChange(const S& next) runs
    // after each change of the state.
    template <typename M, typename F = NoStateCallback>
    [[nodiscard]] Watch<M> watch(const Provider<M>& provider, F onChange = {}) {
        using S = typename M::State;
        auto cb = std::make_shared<F>(std::move(onChange));
        auto [manager, subscription] = subscribe(provider, [cb](const void*, const void* next) {
            if constexpr (std::is_invocable_v<F&, const S&>) {
                (*cb)(*static_cast<const S*>(next));
            } else {
                (*cb)();
            }
        });
        return Watch<M>(static_cast<M*>(manager), std::move(subscription));
    }

    // Watches until `owner` is destroyed.
    template <typename M, typename F = NoStateCallback>
    M& watch(const Provider<M>& provider, QObject* owner, F onChange = {}) {
        Watch<M> w = watch(provider, std::move(onChange));
        M& manager = w.manager();
        bindToOwner(owner, std::move(w.subscription_));
        return manager;
    }

    // Calls callback(const S* previous, const S& next) on each change until the returned
    // subscription goes. It does not fire for the state that exists when it starts;
    // with fireImmediately it does, once, with previous null.
    template <typename M, typename F>
    [[nodiscard]] Subscription listen(const Provider<M>& provider, F callback,
                                      bool fireImmediately = false) {
        using S = typename M::State;
        auto cb = std::make_shared<F>(std::move(callback));
        auto [manager, subscription] =
            subscribe(provider, [cb](const void* previous, const void* next) {
                (*cb)(static_cast<const S*>(previous), *static_cast<const S*>(next));
            });
        if (fireImmediately) (*cb)(nullptr, static_cast<M*>(manager)->state());
        return std::move(subscription);
    }

    // Listens until `owner` is destroyed.
    template <typename M, typename F>
    void listen(const Provider<M>& provider, QObject* owner, F callback,
                bool fireImmediately = false) {
        bindToOwner(owner, listen(provider, std::move(callback), fireImmediately));
    }

    // Calls onChange(const R& next) when selector(state) changes (by ==), until the
    // returned subscription goes. Returns the subscription; the current selection is
    // selector(read(provider).state()).
    template <typename M, typename Sel, typename F>
    [[nodiscard]] Subscription select(const Provider<M>& provider, Sel selector, F onChange) {
        using S = typename M::State;
        using R = std::decay_t<std::invoke_result_t<Sel&, const S&>>;
        auto last = std::make_shared<std::optional<R>>();
        auto cb = std::make_shared<F>(std::move(onChange));
        auto [manager, subscription] =
            subscribe(provider, [last, cb, selector](const void*, const void* next) mutable {
                R value = selector(*static_cast<const S*>(next));
                if (*last && **last == value) return;
                *last = std::move(value);
                (*cb)(**last);
            });
        *last = selector(static_cast<M*>(manager)->state());
        return std::move(subscription);
    }

    // select until `owner` is destroyed.
    template <typename M, typename Sel, typename F>
    void select(const Provider<M>& provider, QObject* owner, Sel selector, F onChange) {
        bindToOwner(owner, select(provider, std::move(selector), std::move(onChange)));
    }

    // The pending value of an AsyncManager; keeps the manager alive while waiting.
    template <typename M>
    QCoro::Task<typename M::Value> future(const Provider<M>& provider) {
        Watch<M> keep = watch(provider);
        co_return co_await keep->future();
    }

    // Tears the manager's build down (its clean-ups run once) and rebuilds it: after the
    // current turn when something watches it, else on its next read. No-op when absent.
    void invalidate(const ProviderBase& provider);
    // invalidate for every live member of the family.
    void invalidateFamily(const FamilyBase& family);
    // invalidate for the member with this key of every family of this name. For a feature
    // that drops the managers of one item, including families it does not know (declared
    // by a later feature under an agreed name).
    void invalidateMember(const QString& familyName, const FamilyKey& key);

    // Tests: builds the provider's manager (a fake subclass of M) with `create` instead,
    // from its next creation on. For a family member, only that member.
    template <typename M>
    void overrideWith(const Provider<M>& provider,
                      std::type_identity_t<std::function<std::unique_ptr<M>()>> create) {
        overrides_[provider] = [c = std::move(create)]() -> std::unique_ptr<ManagerBase> {
            return c();
        };
    }

    // Whether the scope holds a manager for the provider (for tests and diagnostics).
    bool contains(const ProviderBase& provider) const;
    int size() const { return int(nodes_.size()); }

private:
    friend class Ref;
    friend class StateNode;
    friend class ManagerBase;

    StateNode& obtain(const ProviderBase& provider);
    ManagerBase& readErased(const ProviderBase& provider);
    std::pair<ManagerBase*, Subscription> subscribe(const ProviderBase& provider,
                                                    ErasedListener listener);
    static void bindToOwner(QObject* owner, Subscription subscription);

    void build(StateNode& node);
    void rebuild(StateNode& node);
    void markDirty(StateNode& node);
    void tearDown(StateNode& node);
    void dispose(StateNode& node);
    void scheduleCheck(StateNode& node);
    void scheduleWork();
    void processPending();
    void checkIdle(StateNode& node);
    void reportFailure(const ProviderBase& provider, std::exception_ptr error,
                       const QString& trace);
    static void assertUiThread();

    ServiceRegistry* services_;
    std::vector<StateObserver*> observers_;
    std::unique_ptr<StateObserver> ownObserver_;
    std::unordered_map<ProviderBase, std::shared_ptr<StateNode>, ProviderBaseHash> nodes_;
    std::unordered_map<ProviderBase, std::function<std::unique_ptr<ManagerBase>()>,
                       ProviderBaseHash>
        overrides_;
    std::vector<std::weak_ptr<StateNode>> pendingChecks_;
    std::vector<std::weak_ptr<StateNode>> pendingRebuilds_;
    std::uint64_t nextOrder_ = 0;
    bool workScheduled_ = false;
    bool destroying_ = false;
    // Queued work is posted to this object, so it dies with the scope.
    std::unique_ptr<QObject> context_;
};
