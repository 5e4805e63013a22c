#pragma once

#include "common/data/outside_endpoints.h"

#include <chrono>

// Where the scrobbling services are reached (lastFmApi, lastFmAuthPage, listenBrainzApi) and
// how long a report may take. Tests point the addresses at a loopback server.
struct ScrobblingOptions {
    OutsideEndpoints endpoints;
    // Qt sets none, and a report must not hang on a silent server.
    std::chrono::milliseconds transferTimeout{10000};
};
