#pragma once

#include "platform/clock.h"

#include <optional>

#include <qcoro/qcorotask.h>

// Hands out turns at least `spacing` apart, first come first served. The recording search
// refuses bursts (it asks for one request a second), and the hearing history asks for the
// art of every title at once; one queue for the process keeps all lookups to that pace.
class OnlineArtRequestQueue {
public:
    explicit OnlineArtRequestQueue(Millis spacing = std::chrono::seconds(1)) : spacing_(spacing) {}

    // Completes when the caller may send its request; the turn is taken at the call.
    QCoro::Task<void> turn();

private:
    Millis spacing_;
    std::optional<Millis> last_;
};
