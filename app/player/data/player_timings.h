#pragma once

#include "platform/clock.h"

// The player's waiting times, shortened by tests.
struct PlayerTimings {
    // Opening a media location fails after this.
    Millis openTimeout{15000};
    // The muted wait before the seek to a restored position.
    Millis restoreDip{3000};
};
