#pragma once

#include "platform/state/provider_base.h"
#include "platform/state/subscription.h"

#include <cstdint>
#include <map>
#include <memory>

class ManagerBase;
class Ref;
class StateScope;

// Internal: the scope's record of one live manager.
class StateNode : public std::enable_shared_from_this<StateNode> {
public:
    StateNode(StateScope* scope, ProviderBase provider)
        : scope(scope), provider(std::move(provider)) {}

    std::uint64_t addListener(ErasedListener listener);
    void removeListener(std::uint64_t id);
    bool hasListener(std::uint64_t id) const { return listeners.count(id) > 0; }
    void dispatch(const void* previous, const void* next);
    void linkClosed();

    StateScope* scope;
    ProviderBase provider;
    ManagerBase* manager = nullptr;  // owned; released through ManagerBase::releaseFromScope
    std::shared_ptr<Ref> ref;        // of the current (or last) build
    std::uint64_t order = 0;         // when its first build ended: dependencies come first
    std::map<std::uint64_t, std::shared_ptr<ErasedListener>> listeners;
    std::uint64_t nextListenerId = 0;
    int openLinks = 0;
    bool dirty = false;   // torn down, waiting for a rebuild
    bool failed = false;  // its last rebuild threw: rebuilt only on the next read
    bool building = false;
    // Telling its listeners of a new state: they may read it, even from inside a build.
    bool publishing = false;
    bool rebuildRequested = false;  // invalidated while building
    bool idle = false;              // onCancel ran, no watcher since
    bool disposed = false;
};
