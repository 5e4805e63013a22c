/*
 * Creates managers on demand, rebuilds them when stale and disposes them when unused. Reads and
 * subscriptions go through obtain, which builds a missing manager or rebuilds a dirty one. A state
 * change reaches the listeners through dispatch; a dependent's listener marks that dependent
 * dirty, which tears down its build and, if it is watched, queues it. Queued rebuilds and idle
 * checks run later from the event loop, in processPending, until both queues are empty. The nodes
 * and queues have no lock and belong to the UI thread.
 */
#include "platform/state/state_scope.h"

#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/logging_state_observer.h"
#include "platform/state/state_node.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Not owned; a scope that is the root clears this pointer in its destructor.
StateScope* rootScope = nullptr;

// Rounds of rebuilds and idle checks per turn before we give up on a cycle.
constexpr int kMaxRounds = 1000;

// The hooks are taken by value, so one that registers another hook or tears the build down leaves
// this loop's list intact.
void runHooks(std::vector<std::function<void()>> hooks, const ProviderBase& provider) {
    for (auto& hook : hooks) {
        try {
            hook();
        } catch (...) {
            Logger::e(std::current_exception(), provider.name());
        }
    }
}

}  // namespace

// ---- StateNode ---------------------------------------------------------------------

std::uint64_t StateNode::addListener(ErasedListener listener) {
    // Ids rise from 1 and the map is sorted by id, so listeners are called in the order they
    // subscribed.
    const std::uint64_t id = ++nextListenerId;
    listeners.emplace(id, std::make_shared<ErasedListener>(std::move(listener)));
    // idle is set only by checkIdle, so a watcher that leaves and returns before the check
    // triggers neither onCancel nor onResume.
    if (idle) {
        idle = false;
        if (ref) runHooks(ref->resumeHooks_, provider);
    }
    return id;
}

void StateNode::removeListener(std::uint64_t id) {
    // The check is queued, not run here: a rebuild that drops its watch and takes it again in time
    // does not lose the manager.
    if (listeners.erase(id) && listeners.empty() && !disposed) scope->scheduleCheck(*this);
}

void StateNode::dispatch(const void* previous, const void* next) {
    // Listeners may come and go while we call them: call those present at the start
    // that are still present when their turn comes.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<ErasedListener>>> snapshot(
        listeners.begin(), listeners.end());
    // Keeps the node alive if a listener disposes it. It is declared before restore, whose
    // destructor still writes to the node.
    auto self = shared_from_this();
    // The new state is in place: a listener that reads this node (a view showing it anew) is
    // not a build that depends on itself, though the build that set the state still runs.
    const bool wasPublishing = std::exchange(publishing, true);
    // Puts back the earlier value, not false: when a listener sets the state again, the inner
    // dispatch must leave publishing true for the outer one.
    struct Restore {
        StateNode* node;
        bool was;
        ~Restore() { node->publishing = was; }
    } restore{this, wasPublishing};
    for (auto& [id, listener] : snapshot) {
        // next points into the manager's state, which may be gone once the node is disposed.
        if (disposed) return;
        if (!listeners.count(id)) continue;
        // One failing watcher must not keep the others from hearing of the change.
        try {
            (*listener)(previous, next);
        } catch (...) {
            Logger::e(std::current_exception(), provider.name());
        }
    }
}

void StateNode::linkClosed() {
    --openLinks;
    if (!disposed) scope->scheduleCheck(*this);
}

// ---- StateScope --------------------------------------------------------------------

StateScope::StateScope() : StateScope(std::vector<StateObserver*>{}) {
    ownObserver_ = std::make_unique<LoggingStateObserver>();
    observers_.push_back(ownObserver_.get());
}

StateScope::StateScope(std::vector<StateObserver*> observers)
    : StateScope(ServiceRegistry::instance(), std::move(observers)) {}

StateScope::StateScope(ServiceRegistry& services, std::vector<StateObserver*> observers)
    : services_(&services),
      observers_(std::move(observers)),
      context_(std::make_unique<QObject>()) {}

StateScope::~StateScope() {
    assertUiThread();
    // From here on obtain throws and no work is queued, so clean-ups cannot bring managers back.
    destroying_ = true;
    if (rootScope == this) rootScope = nullptr;
    // Copied first, because dispose erases from nodes_ and would upset a loop over it.
    std::vector<std::shared_ptr<StateNode>> nodes;
    nodes.reserve(nodes_.size());
    for (auto& [provider, node] : nodes_) nodes.push_back(node);
    // Latest first build first: a manager with order 3 that watches one with order 1 goes before
    // it.
    std::sort(nodes.begin(), nodes.end(),
              [](const auto& a, const auto& b) { return a->order > b->order; });
    for (auto& node : nodes) {
        if (!node->disposed) dispose(*node);
    }
    nodes_.clear();
}

StateScope& StateScope::root() {
    Q_ASSERT_X(rootScope, "StateScope::root", "no root scope set");
    return *rootScope;
}

bool StateScope::hasRoot() {
    return rootScope != nullptr;
}

void StateScope::setRoot(StateScope* scope) {
    rootScope = scope;
}

void StateScope::assertUiThread() {
    Q_ASSERT_X(!QCoreApplication::instance() ||
                   QThread::currentThread() == QCoreApplication::instance()->thread(),
               "StateScope", "used off the UI thread");
}

bool StateScope::contains(const ProviderBase& provider) const {
    return nodes_.count(provider) > 0;
}

StateNode& StateScope::obtain(const ProviderBase& provider) {
    assertUiThread();
    if (destroying_) throw StateDisposedException("the scope is being destroyed");
    if (auto it = nodes_.find(provider); it != nodes_.end()) {
        StateNode& node = *it->second;
        // If A reads B while building and B reads A, the second request for A ends here instead of
        // recursing.
        if (node.building && !node.publishing)
            throw std::logic_error("provider " + provider.name().toStdString() +
                                   " depends on itself");
        if (node.dirty) rebuild(node);
        return node;
    }

    std::unique_ptr<ManagerBase> manager;
    try {
        // An override replaces only the factory; the node keeps the provider's identity and
        // lifetime.
        auto fake = overrides_.find(provider);
        manager = fake != overrides_.end() ? fake->second() : provider.core_->create(*services_);
    } catch (...) {
        reportFailure(provider, std::current_exception(), {});
        throw;
    }
    auto node = std::make_shared<StateNode>(this, provider);
    node->manager = manager.release();
    node->manager->node_ = node.get();
    // Stored before the build, so that a build which reads its own provider finds this node and is
    // caught as a cycle.
    nodes_.emplace(provider, node);
    for (auto* observer : observers_) observer->didAdd(provider, *node->manager);
    try {
        build(*node);
    } catch (...) {
        reportFailure(provider, std::current_exception(), {});
        // A failed first build leaves no node behind, unlike a failed rebuild; the next read
        // creates a new manager.
        dispose(*node);
        throw;
    }
    // Numbered after the build: if building A creates B, B gets 1 and A gets 2.
    node->order = ++nextOrder_;
    // A plain read adds no listener, so without this check an auto-dispose manager that was only
    // read would stay.
    scheduleCheck(*node);
    return *node;
}

ManagerBase& StateScope::readErased(const ProviderBase& provider) {
    return *obtain(provider).manager;
}

std::pair<ManagerBase*, Subscription> StateScope::subscribe(const ProviderBase& provider,
                                                            ErasedListener listener) {
    StateNode& node = obtain(provider);
    // Added after obtain, so the listener does not hear of a change made by a rebuild inside it.
    const std::uint64_t id = node.addListener(std::move(listener));
    return {node.manager, Subscription(node.weak_from_this(), id)};
}

void StateScope::bindToOwner(QObject* owner, Subscription subscription) {
    Q_ASSERT(owner);
    // The functor, and with it the subscription, lives as long as the connection,
    // which ends when the owner is destroyed.
    auto held = std::make_shared<Subscription>(std::move(subscription));
    QObject::connect(owner, &QObject::destroyed, owner, [held]() { held->reset(); });
}

void StateScope::build(StateNode& node) {
    // A failed build stays set up (its dependencies can trigger a retry) until now.
    if (node.ref) node.ref->tearDown();
    node.dirty = false;
    node.idle = false;
    node.ref = std::make_shared<Ref>(&node);
    node.manager->ref_ = node.ref;
    node.building = true;
    try {
        node.manager->performBuild(*node.ref);
    } catch (...) {
        node.building = false;
        throw;
    }
    node.building = false;
    // An invalidation during the build was only noted, since tearing down a running build would
    // cut off its Ref. It takes effect now.
    if (node.rebuildRequested) {
        node.rebuildRequested = false;
        markDirty(node);
    }
}

void StateScope::rebuild(StateNode& node) {
    try {
        build(node);
    } catch (...) {
        // Dirty makes the next read try again, while failed keeps the queue from retrying. The
        // dependencies stay subscribed, so a change in one leads to markDirty and a new attempt.
        node.dirty = true;
        node.failed = true;
        reportFailure(node.provider, std::current_exception(), {});
        throw;
    }
    node.failed = false;
    scheduleCheck(node);
}

void StateScope::markDirty(StateNode& node) {
    if (node.disposed) return;
    if (node.building) {
        node.rebuildRequested = true;
        return;
    }
    // Already torn down and waiting: three invalidations in a row cause one rebuild.
    if (node.dirty && !node.failed) return;
    // A failed build is torn down now: one of its dependencies changed, try again.
    tearDown(node);
    node.dirty = true;
    node.failed = false;
    // With no listener the rebuild waits for the next read.
    if (!node.listeners.empty()) {
        pendingRebuilds_.push_back(node.weak_from_this());
        scheduleWork();
    }
}

void StateScope::tearDown(StateNode& node) {
    node.manager->abandonBuild();
    if (node.ref) node.ref->tearDown();
}

void StateScope::dispose(StateNode& node) {
    if (node.disposed) return;
    // Erasing the map entry may drop the last other owner of the node, which is still used below.
    auto keep = node.shared_from_this();
    // Runs before disposed is set, because a clean-up that uses its Ref to reach the scope would
    // otherwise get an exception.
    tearDown(node);
    node.disposed = true;
    nodes_.erase(node.provider);
    for (auto* observer : observers_) observer->didDispose(node.provider);
    ManagerBase* manager = node.manager;
    node.manager = nullptr;
    // Detached before release, so a manager that outlives this call reports itself unmounted and
    // its notifications are ignored.
    manager->node_ = nullptr;
    manager->releaseFromScope();
    node.listeners.clear();
}

void StateScope::scheduleCheck(StateNode& node) {
    if (destroying_ || node.disposed) return;
    pendingChecks_.push_back(node.weak_from_this());
    scheduleWork();
}

void StateScope::scheduleWork() {
    if (workScheduled_ || destroying_) return;
    workScheduled_ = true;
    // With context_ as receiver, a call still queued when the scope is destroyed is dropped, so
    // the captured pointer is not used afterwards.
    QMetaObject::invokeMethod(
        context_.get(), [this]() { processPending(); }, Qt::QueuedConnection);
}

void StateScope::processPending() {
    // Reset first, so work added during this run posts another call, which also picks up what is
    // left if the round limit is reached.
    workScheduled_ = false;
    for (int round = 0; round < kMaxRounds; ++round) {
        if (pendingRebuilds_.empty() && pendingChecks_.empty()) return;
        // Rebuild what is watched first: a rebuild may re-watch a dependency that
        // would otherwise look idle.
        auto rebuilds = std::move(pendingRebuilds_);
        // A moved-from vector has no guaranteed content. Entries added from here on belong to the
        // next round.
        pendingRebuilds_.clear();
        for (auto& weak : rebuilds) {
            auto node = weak.lock();
            // Things may have changed since queuing: a read may have rebuilt the node already, or
            // its last watcher may have left.
            if (!node || node->disposed || !node->dirty || node->failed || node->listeners.empty())
                continue;
            try {
                rebuild(*node);
            } catch (...) {
                // Reported by rebuild; the next read tries again.
            }
        }
        auto checks = std::move(pendingChecks_);
        pendingChecks_.clear();
        for (auto& weak : checks) {
            if (auto node = weak.lock()) checkIdle(*node);
        }
    }
    Logger::e(QStringLiteral("state managers keep invalidating each other"),
              QStringLiteral("StateScope"));
}

void StateScope::checkIdle(StateNode& node) {
    if (node.disposed || node.building || !node.listeners.empty()) return;
    if (!node.idle) {
        node.idle = true;
        if (node.ref) runHooks(node.ref->cancelHooks_, node.provider);
    }
    // Listeners and disposal are tested again because a cancel hook may have subscribed to this
    // manager or disposed it.
    if (node.provider.isAutoDispose() && node.openLinks == 0 && !node.disposed &&
        node.listeners.empty())
        dispose(node);
}

void StateScope::invalidate(const ProviderBase& provider) {
    assertUiThread();
    // A provider without a manager is left alone; nothing is created just to be invalidated.
    if (auto it = nodes_.find(provider); it != nodes_.end()) markDirty(*it->second);
}

void StateScope::invalidateFamily(const FamilyBase& family) {
    assertUiThread();
    // Collected first, since markDirty runs clean-ups that may add or remove map entries.
    std::vector<std::shared_ptr<StateNode>> members;
    for (auto& [provider, node] : nodes_) {
        if (provider.belongsTo(family)) members.push_back(node);
    }
    // Earliest first build first, so dependencies are queued before the members that use them.
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a->order < b->order; });
    for (auto& node : members) markDirty(*node);
}

void StateScope::invalidateMember(const QString& familyName, const FamilyKey& key) {
    assertUiThread();
    std::vector<std::shared_ptr<StateNode>> members;
    for (auto& [provider, node] : nodes_) {
        // Matches the family by name, not identity, so members of two families with the same name
        // and key are both invalidated.
        if (provider.isFamilyMember() && provider.core_->key == key &&
            provider.familyName() == familyName)
            members.push_back(node);
    }
    for (auto& node : members) markDirty(*node);
}

void StateScope::reportFailure(const ProviderBase& provider, std::exception_ptr error,
                               const QString& trace) {
    // Failed builds arrive with an empty trace; a manager's own report can supply one.
    for (auto* observer : observers_) observer->providerDidFail(provider, error, trace);
}
