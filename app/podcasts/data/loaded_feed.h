#pragma once

#include "common/data/podcast_episode_record.h"
#include "common/data/podcast_feed_record.h"

#include <QList>

// A parsed feed: plain values, made on a worker and handed back by copy.
struct LoadedFeed {
    PodcastFeedRecord feed{};
    QList<PodcastEpisodeRecord> episodes{};

    bool operator==(const LoadedFeed&) const = default;
};
