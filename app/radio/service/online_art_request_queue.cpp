/*
 * Books each slot before sleeping, so three simultaneous first calls wait 0, 1 and 2 spacings.
 */
#include "radio/service/online_art_request_queue.h"

#include <algorithm>

QCoro::Task<void> OnlineArtRequestQueue::turn() {
    Clock& clock = Clock::instance();
    const Millis now = clock.now();
    const Millis at = last_ ? std::max(now, *last_ + spacing_) : now;
    last_ = at;
    if (at > now) co_await clock.sleep(at - now);
}
