/*
 * Holds a keep-alive link on a manager and closes it once a timer, started when the last watcher
 * leaves, runs out; a returning watcher stops the timer.
 */
#include "extensions/ref_x.h"

#include "platform/state/ref.h"

#include <memory>

namespace {

struct Cache {
    KeepAliveLink link;
    std::unique_ptr<ClockTimer> timer;
};

}  // namespace

void RefX::cacheFor(Ref& ref, Millis duration) {
    auto cache = std::make_shared<Cache>();
    cache->link = ref.keepAlive();
    ref.onCancel([weak = std::weak_ptr<Cache>(cache), duration]() {
        auto c = weak.lock();
        if (!c) return;
        // The cache owns the timer, so a strong capture in its callback would form a cycle.
        c->timer = Clock::instance().singleShot(duration, [weak]() {
            if (auto c = weak.lock()) c->link.close();
        });
    });
    // The hooks hold the cache; the build's tear-down drops them with it.
    ref.onResume([cache]() { cache->timer.reset(); });
    ref.onDispose([cache]() { cache->timer.reset(); });
}
