#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What the collection shows, as plain functions of the watched state.
struct PodcastCollectionInput {
    bool subscribedFailed = false;
    bool updateRunning = false;
    bool updatesOnly = false;
    bool downloadsOnly = false;
    // An absent set (still loading) is empty.
    QStringList subscribed;
    QStringList feedsWithDownloads;
    QMap<QString, QList<Audio>> updates;
    bool operator==(const PodcastCollectionInput&) const = default;
};

enum class PodcastCollectionContent { error, progress, newEpisodes, grid, empty };

// One grid cell: a feed, or an empty cell past the end of the filtered feeds.
struct PodcastCollectionCell {
    std::optional<QString> feedUrl;
    bool updated = false;
    bool operator==(const PodcastCollectionCell&) const = default;
};

class PodcastCollectionRules {
public:
    // The first case that applies.
    static PodcastCollectionContent content(const PodcastCollectionInput& input);
    // The grid: as many cells as the active filter counts feeds; the cells past the
    // subscribed feeds that pass the filter stay empty.
    static QList<PodcastCollectionCell> cells(const PodcastCollectionInput& input);
    // The whole percent of a progress of 0 to 1, cut, not rounded: 0.999 is 99.
    static int percent(double progress);
    // More subscriptions than this ask before the update check.
    static constexpr int confirmAbove = 10;
    static bool checkNeedsConfirmation(int subscribedCount) {
        return subscribedCount > confirmAbove;
    }
};
