#pragma once

#include "platform/completer.h"
#include "platform/state/keep_alive_link.h"
#include "platform/state/manager_base.h"
#include "platform/state/provider.h"
#include "platform/state/subscription.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class FamilyBase;
class StateScope;

// What a manager's build gets: access to the scope, tied to this build. Dependencies
// (watch, select, watchFuture, listen), clean-ups (onDispose), keep-alive links and
// the cancel/resume hooks all belong to one build: they end when the build is torn
// down (before a rebuild, or at disposal). A new build gets a new Ref.
//
// read and the invalidations also work from operations (through ManagerBase::ref())
// between builds; the others throw StateDisposedException once the build is torn down.
class Ref {
public:
    explicit Ref(StateNode* node);
    ~Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    StateScope& scope() const;
    const ProviderBase& provider() const;
    // False once this build was torn down (a newer build exists or the manager is gone).
    bool mounted() const { return active_; }

    // The manager of `provider`, without depending on it.
    template <typename M>
    M& read(const Provider<M>& provider) {
        return static_cast<M&>(readErased(provider));
    }

    // The manager of `provider`; this manager is rebuilt whenever its state changes.
    template <typename M>
    M& watch(const Provider<M>& provider) {
        return static_cast<M&>(
            dependOn(provider, [this](const void*, const void*) { rebuildOwner(); }));
    }

    // A part of another manager's state; this manager is rebuilt only when that part changes.
    template <typename M, typename F>
    auto select(const Provider<M>& provider, F selector) {
        using S = typename M::State;
        using R = std::decay_t<std::invoke_result_t<F&, const S&>>;
        auto last = std::make_shared<std::optional<R>>();
        M& manager = static_cast<M&>(
            dependOn(provider, [this, last, selector](const void*, const void* next) mutable {
                R value = selector(*static_cast<const S*>(next));
                if (*last && **last == value) return;
                *last = std::move(value);
                rebuildOwner();
            }));
        *last = selector(manager.state());
        return **last;
    }

    // The pending (or settled) value of an AsyncManager. This manager is rebuilt when
    // that manager starts a new load or gets a new value, not while one load progresses.
    template <typename M>
    Future<typename M::Value> watchFuture(const Provider<M>& provider) {
        using S = typename M::State;
        M& manager = static_cast<M&>(dependOn(provider, [this](const void* previous, const void*) {
            if (static_cast<const S*>(previous)->isLoading()) return;
            rebuildOwner();
        }));
        return manager.future();
    }

    // Calls callback(const S* previous, const S& next) on each change of the other
    // manager's state while this build lives. It does not fire for the state that exists
    // now, unless fireImmediately (then with previous null).
    template <typename M, typename F>
    void listen(const Provider<M>& provider, F callback, bool fireImmediately = false) {
        using S = typename M::State;
        auto cb = std::make_shared<F>(std::move(callback));
        M& manager =
            static_cast<M&>(dependOn(provider, [cb](const void* previous, const void* next) {
                (*cb)(static_cast<const S*>(previous), *static_cast<const S*>(next));
            }));
        if (fireImmediately) (*cb)(nullptr, manager.state());
    }

    // Runs once when this build is torn down (rebuild or disposal).
    void onDispose(std::function<void()> cleanUp);
    // The last watcher or listener left (checked after the current event-loop turn).
    void onCancel(std::function<void()> hook);
    // A watcher or listener came back after onCancel.
    void onResume(std::function<void()> hook);
    // Keeps an auto-dispose manager alive until the link is closed.
    KeepAliveLink keepAlive();

    void invalidateSelf();
    void invalidate(const ProviderBase& provider);
    void invalidateFamily(const FamilyBase& family);

private:
    friend class StateScope;
    friend class StateNode;

    ManagerBase& readErased(const ProviderBase& provider);
    ManagerBase& dependOn(const ProviderBase& provider, ErasedListener listener);
    void rebuildOwner();
    void requireActive(const char* what) const;
    StateNode* liveNode() const;
    void tearDown();

    std::weak_ptr<StateNode> node_;
    bool active_ = true;
    std::vector<std::function<void()>> disposers_;
    std::vector<std::function<void()>> cancelHooks_;
    std::vector<std::function<void()>> resumeHooks_;
    std::vector<Subscription> dependencies_;
    std::vector<std::shared_ptr<KeepAliveLink::State>> links_;
};
