/*
 * Decides from a plain input struct which content the collection page shows and which cells the
 * grid gets, without reading or changing state elsewhere.
 */
#include "podcasts/view/podcast_collection_rules.h"

#include <QSet>

#include <cmath>

PodcastCollectionContent PodcastCollectionRules::content(const PodcastCollectionInput& input) {
    if (input.subscribedFailed) return PodcastCollectionContent::error;
    if (input.updateRunning) return PodcastCollectionContent::progress;
    // With the filter on but no updates, this falls through to the grid, for which cells() then
    // returns an empty list.
    if (!input.updates.isEmpty() && input.updatesOnly) return PodcastCollectionContent::newEpisodes;
    if (!input.subscribed.isEmpty()) return PodcastCollectionContent::grid;
    return PodcastCollectionContent::empty;
}

QList<PodcastCollectionCell> PodcastCollectionRules::cells(const PodcastCollectionInput& input) {
    qsizetype count = input.subscribed.size();
    if (input.updatesOnly) {
        count = input.updates.size();
    } else if (input.downloadsOnly) {
        count = input.feedsWithDownloads.size();
    }
    QStringList feeds = input.subscribed;
    if (input.downloadsOnly) {
        const QSet<QString> withDownloads(input.feedsWithDownloads.cbegin(),
                                          input.feedsWithDownloads.cend());
        // Keeps the order of the subscriptions. With a, b, c subscribed and downloads for b and d,
        // the count is 2 but only b remains, so the result is b and one empty cell.
        feeds.removeIf([&](const QString& feed) { return !withDownloads.contains(feed); });
    }
    QList<PodcastCollectionCell> cells;
    cells.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        PodcastCollectionCell cell;
        if (i < feeds.size()) {
            cell.feedUrl = feeds.at(i);
            cell.updated = input.updates.contains(feeds.at(i));
        }
        cells << cell;
    }
    return cells;
}

int PodcastCollectionRules::percent(double progress) {
    // Does not clamp, so the caller has to keep progress between 0 and 1.
    return int(std::trunc(progress * 100));
}
