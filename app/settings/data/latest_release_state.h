#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the release check found: the newest release's tag, the downloads of its files and
// whether it is newer than the installed version. No release: (none, 0, false).
struct LatestReleaseState {
    std::optional<QString> tagName;
    qint64 downloads = 0;
    bool updateAvailable = false;

    bool operator==(const LatestReleaseState& other) const = default;
};

// Combines the tag's hash, the count's hash and 1231 for true or 1237 for false.
inline size_t qHash(const LatestReleaseState& state, size_t seed = 0) {
    const size_t tag = state.tagName ? qHash(*state.tagName, seed) : seed;
    return tag ^ qHash(state.downloads, seed) ^ (state.updateAvailable ? 1231u : 1237u);
}
