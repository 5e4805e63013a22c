/*
 * Groups four optional texts about a podcast, with equality and a hash over the same four.
 */
#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

struct PodcastShortInfo {
    std::optional<QString> name{};
    std::optional<QString> artist{};
    std::optional<QString> imageUrl{};
    std::optional<QString> description{};
    friend bool operator==(const PodcastShortInfo&, const PodcastShortInfo&) = default;
};

/* XOR ignores position, so swapping name and artist gives the same hash; equality still separates
   them. */
inline size_t qHash(const PodcastShortInfo& info, size_t seed = 0) {
    const auto h = [](const std::optional<QString>& t) { return t ? qHash(*t) : size_t(0); };
    return seed ^ h(info.name) ^ h(info.artist) ^ h(info.imageUrl) ^ h(info.description);
}
