#pragma once

#include <QString>

#include <optional>

// A loaded podcast feed, as far as an episode's Audio needs it.
struct PodcastFeedRecord {
    std::optional<QString> url{};  // the feed location
    std::optional<QString> title{};
    std::optional<QString> description{};
    std::optional<QString> image{};      // itunes:image, else the channel image
    std::optional<QString> copyright{};  // itunes:author, trimmed

    bool operator==(const PodcastFeedRecord&) const = default;
};
