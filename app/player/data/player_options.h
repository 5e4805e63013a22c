#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <optional>

// The player's waiting times and shuffle order, set by tests.
struct PlayerOptions {
    // Opening a media location fails after this.
    Millis openTimeout{15000};
    // The muted wait before the seek to a restored position.
    Millis restoreDip{3000};
    // Seeds the shuffle, for an order that repeats; absent: a fresh seed each start.
    std::optional<std::uint32_t> shuffleSeed;
};
