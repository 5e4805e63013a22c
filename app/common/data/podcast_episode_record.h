#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

// One item of a loaded podcast feed.
struct PodcastEpisodeRecord {
    QString title{};        // empty when the item has none
    QString description{};  // empty when the item has none
    std::optional<QDateTime> publicationDate{};
    std::optional<QString> contentUrl{};  // the enclosure's URL
    std::optional<QString> imageUrl{};    // the item's itunes:image
    std::optional<std::chrono::microseconds> duration{};

    bool operator==(const PodcastEpisodeRecord&) const = default;
};
