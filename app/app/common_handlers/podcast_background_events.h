#pragma once

#include "common/data/podcast_updates_state.h"
#include "platform/state/async_value.h"
#include "podcasts/data/podcast_short_info.h"
#include "podcasts/manager/download_manager.h"

#include <QObject>
#include <QStringList>

#include <optional>

#include <qcoro/qcorotask.h>

// The cleaned-up feeds: loading while the clean-up runs, then the feed URLs in the order
// they were cleaned (none before the first clean-up), or its failure.
using PodcastCleanState = AsyncValue<std::optional<QStringList>>;

// What the shell's background handlers and first-frame commands need of the podcasts: the
// changes of the download, update-check and clean-up states, each with the state before
// it (null for the first), the stored podcast's short info, and the clean-up itself. The
// podcast feature registers one in the ServiceRegistry; without it these handlers and the
// clean-up command do nothing.
class PodcastBackgroundEvents : public QObject {
    Q_OBJECT
public:
    // The stored podcast of the feed, or none.
    virtual QCoro::Task<std::optional<PodcastShortInfo>> getPodcastShortInfo(QString feedUrl) = 0;
    // Deletes the stored data of podcasts no longer subscribed; the outcome reaches
    // cleanChanged. The cleaned feeds (none on failure).
    virtual QCoro::Task<QStringList> clean(bool reclaimDiskSpace) = 0;

Q_SIGNALS:
    void downloadsChanged(const DownloadManagerState* previous, const DownloadManagerState& next);
    void updatesChanged(const PodcastUpdatesState* previous, const PodcastUpdatesState& next);
    void cleanChanged(const PodcastCleanState* previous, const PodcastCleanState& next);
};
