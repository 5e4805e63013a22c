/*
 * Ties what one build acquires to the life of that build. While active, a Ref collects
 * subscriptions, clean-ups, hooks and keep-alive links, and tearDown releases them once, whether
 * the scope or the destructor calls it. The node is held weakly, so scope access first checks that
 * it still exists and is not disposed.
 */
#include "platform/state/ref.h"

#include "platform/logger.h"
#include "platform/state/state_disposed_exception.h"
#include "platform/state/state_node.h"
#include "platform/state/state_scope.h"

// The node must already be owned by a shared_ptr, or the weak pointer would be empty and liveNode
// would throw.
Ref::Ref(StateNode* node) : node_(node->weak_from_this()) {}

Ref::~Ref() {
    tearDown();
}

StateNode* Ref::liveNode() const {
    auto node = node_.lock();
    if (!node || node->disposed)
        throw StateDisposedException("the manager's scope no longer holds it");
    return node.get();  // the scope's map keeps it alive
}

void Ref::requireActive(const char* what) const {
    if (!active_)
        throw StateDisposedException(std::string(what) +
                                     " on the Ref of a build that was torn down");
}

StateScope& Ref::scope() const {
    return *liveNode()->scope;
}

const ProviderBase& Ref::provider() const {
    return liveNode()->provider;
}

ManagerBase& Ref::readErased(const ProviderBase& provider) {
    return *liveNode()->scope->obtain(provider).manager;
}

ManagerBase& Ref::dependOn(const ProviderBase& provider, ErasedListener listener) {
    requireActive("watch or listen");
    StateNode* self = liveNode();
    // This may build the other manager first; if that throws, no dependency is recorded here.
    auto [manager, subscription] = self->scope->subscribe(provider, std::move(listener));
    dependencies_.push_back(std::move(subscription));
    return *manager;
}

void Ref::rebuildOwner() {
    if (!active_) return;
    if (auto node = node_.lock(); node && !node->disposed) node->scope->markDirty(*node);
}

void Ref::onDispose(std::function<void()> cleanUp) {
    requireActive("onDispose");
    disposers_.push_back(std::move(cleanUp));
}

void Ref::onCancel(std::function<void()> hook) {
    requireActive("onCancel");
    cancelHooks_.push_back(std::move(hook));
}

void Ref::onResume(std::function<void()> hook) {
    requireActive("onResume");
    resumeHooks_.push_back(std::move(hook));
}

KeepAliveLink Ref::keepAlive() {
    requireActive("keepAlive");
    StateNode* self = liveNode();
    auto state = std::make_shared<KeepAliveLink::State>();
    state->node = self;
    // Matched by one linkClosed, from close() or tearDown, whichever finds the link open first.
    ++self->openLinks;
    links_.push_back(state);
    return KeepAliveLink(state);
}

void Ref::invalidateSelf() {
    StateNode* self = liveNode();
    self->scope->markDirty(*self);
}

void Ref::invalidate(const ProviderBase& provider) {
    liveNode()->scope->invalidate(provider);
}

void Ref::invalidateFamily(const FamilyBase& family) {
    liveNode()->scope->invalidateFamily(family);
}

void Ref::tearDown() {
    if (!active_) return;
    // Cleared before the clean-ups run: one that leads back here returns at once, and one that
    // calls watch or onDispose gets an exception instead of registering with an ended build.
    active_ = false;
    auto node = node_.lock();
    const QString tag = node ? node->provider.name() : QString();
    auto disposers = std::move(disposers_);
    for (auto& cleanUp : disposers) {
        try {
            cleanUp();
        } catch (...) {
            Logger::e(std::current_exception(), tag);
        }
    }
    // Released only now, so the clean-ups above ran while the dependencies were still held.
    dependencies_.clear();
    cancelHooks_.clear();
    resumeHooks_.clear();
    auto links = std::move(links_);
    for (auto& link : links) {
        if (!link->open) continue;
        link->open = false;
        // The lock fails when the node is itself being destroyed, and link->node must not be
        // touched then.
        if (node) link->node->linkClosed();
    }
}
