/*
 * Runs one bookmark restore at a time and publishes its result as the manager's state: the first
 * caller starts it, and callers that arrive meanwhile await the same future.
 */
#include "external_path/manager/secure_bookmark_manager.h"

#include "external_path/service/secure_bookmark_service.h"
#include "platform/async.h"
#include "platform/service_registry.h"

#include <QPointer>

std::unique_ptr<SecureBookmarkManager> SecureBookmarkManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<SecureBookmarkManager>(
        LazyService<SecureBookmarkService>::in(services));
}

QCoro::Task<bool> SecureBookmarkManager::restore() {
    if (hasState() && state()) co_return true;
    if (!running_) {
        // The restore keeps the service alive, whatever happens to the registry meanwhile.
        auto job = [](std::shared_ptr<SecureBookmarkService> service) -> QCoro::Task<bool> {
            auto restoring = service->restoreAllSavedBookmarks();
            co_return co_await std::move(restoring);
        };
        running_ = startFuture(job(service_.get()));
    }
    // A copy, because the first waiter to resume resets running_ while others may still be
    // waiting.
    const Future<bool> running = *running_;
    // The manager may be destroyed during the await; the caller then still gets the result, but no
    // member is touched.
    QPointer<SecureBookmarkManager> self(this);
    const bool restored = co_await running;
    if (self) {
        self->running_.reset();
        self->setState(restored);
    }
    co_return restored;
}
