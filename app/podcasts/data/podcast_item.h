#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One podcast of a directory's answer, as the search results show it.
struct PodcastItem {
    std::optional<QString> feedUrl{};
    std::optional<QString> collectionName{};
    std::optional<QString> trackName{};
    std::optional<QString> artistName{};
    std::optional<QString> artworkUrl600{};
    std::optional<QString> primaryGenreName{};
    QStringList genres{};
    friend bool operator==(const PodcastItem&, const PodcastItem&) = default;
};
