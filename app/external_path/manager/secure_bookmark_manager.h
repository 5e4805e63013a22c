#pragma once

#include "platform/completer.h"
#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class SecureBookmarkService;

// Whether the kept folder bookmarks were restored in this run: they are resolved once per start.
class SecureBookmarkManager : public StateManager<bool> {
public:
    explicit SecureBookmarkManager(LazyService<SecureBookmarkService> service)
        : StateManager<bool>(false), service_(std::move(service)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<SecureBookmarkManager> fromServices(ServiceRegistry& services);

    // Restores the kept bookmarks unless that was done already; true once they were. A call
    // while a restore runs waits for that one.
    QCoro::Task<bool> restore();

private:
    LazyService<SecureBookmarkService> service_;
    std::optional<Future<bool>> running_;
};

inline const Provider<SecureBookmarkManager> secureBookmarkManagerProvider{
    "secureBookmarkManagerProvider", Lifetime::keepAlive, &SecureBookmarkManager::fromServices};
