#pragma once

#include <QString>

#include <chrono>

struct DurationX {
    // "mm:ss", or "h:mm:ss" from one whole hour on, each part truncated and padded to two
    // digits: 65 s -> 01:05, 3725 s -> 01:02:05, 100 h -> 100:00:00.
    static QString formattedTime(std::chrono::microseconds duration);
};
