#pragma once

#include "common/data/audio.h"
#include "common/data/audio_sort_order.h"
#include "player/data/duration.h"
#include "podcasts/data/podcast_episode_filter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The fields of an episode list that its user sets: page size, search and order.
struct EpisodesFields {
    static constexpr int pageSize = 25;

    int displayedCount = pageSize;
    bool showSearch = false;
    PodcastEpisodeFilter filter = PodcastEpisodeFilter::title;
    std::optional<QString> searchQuery;
    // None until the podcast's stored order was looked up.
    std::optional<AudioSortOrder> order;
};

// What an episode list shows besides its own fields: the collection's two filters, the
// saved positions by episode URL and whether an episode has a downloaded file.
struct EpisodesInputs {
    bool updatesOnly = false;
    bool downloadsOnly = false;
    QHash<QString, Duration> lastPositions;
    std::function<bool(const Audio&)> hasDownload;
};

// What a podcast page draws of its episodes. It has no ==: two states with the same
// episode URLs may still differ in what the episodes show.
struct EpisodesState {
    // Every episode that passes the filters, in order.
    QList<Audio> filteredEpisodes;
    // The first `displayedCount` of them.
    QList<Audio> episodes;
    // May exceed the number of filtered episodes.
    int displayedCount = EpisodesFields::pageSize;
    qsizetype filteredCount = 0;
    bool hasMore = false;
    AudioSortOrder order = AudioSortOrder::descending;
    bool showSearch = false;
    std::optional<QString> searchQuery;
    PodcastEpisodeFilter filter = PodcastEpisodeFilter::title;

    // The list of `episodes` in the order given, filtered and cut to a page. Pure: the same
    // arguments always give the same state.
    static EpisodesState compute(const QList<Audio>& episodes, const EpisodesFields& fields,
                                 const EpisodesInputs& inputs);

    // Whether the episode passes the search, the updates-only and the downloads-only test.
    static bool passes(const Audio& episode, const EpisodesFields& fields,
                       const EpisodesInputs& inputs);

    EpisodesState copyWith(std::optional<QList<Audio>> episodes, std::optional<int> displayedCount,
                           std::optional<bool> hasMore, std::optional<bool> showSearch) const;
};
