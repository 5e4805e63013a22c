#pragma once

#include <chrono>

// Playback times are kept to the microsecond, as the engine reports them.
using Duration = std::chrono::microseconds;
