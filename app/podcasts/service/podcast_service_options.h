#pragma once

#include "common/data/outside_endpoints.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

struct PodcastServiceOptions {
    OutsideEndpoints endpoints{};
    std::chrono::milliseconds requestTimeout{20000};
    // Download and parse of one feed together.
    std::chrono::milliseconds feedLimit{30000};
    // Wall-clock seconds for the Podcast Index signature; the system clock when empty.
    std::function<qint64()> unixSeconds{};
};
