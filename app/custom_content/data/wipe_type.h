#pragma once

#include <QHashFunctions>

// What a reset empties, in the order a wipe of several kinds runs them.
enum class WipeType { podcasts, radio, localAudio, player, settings };

inline size_t qHash(WipeType type, size_t seed = 0) noexcept {
    return ::qHash(static_cast<int>(type), seed);
}
