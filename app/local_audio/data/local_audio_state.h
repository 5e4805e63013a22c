#pragma once

#include <QStringList>

#include <cstdint>

// The value of the library load: the failed imports of that load. Each finished load has
// its own loadId, so pages can tell a new load with the same failures from the old one.
struct LocalAudioState {
    QStringList failedImports;
    std::uint64_t loadId = 0;

    bool operator==(const LocalAudioState&) const = default;
};
