/*
 * Maps a watched download value to what the button shows and handles its press. The press is a
 * coroutine that settles the subscription before it touches the download, so the order of its two
 * waits matters.
 */
#include "podcasts/view/download_button.h"

#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"

#include <QPointer>

DownloadButton::State DownloadButton::stateOf(const AsyncValue<PodcastDownload>* download) {
    if (!download) return State::notDownloaded;
    // Loading is tested first. An error, or data without a file path, falls through to
    // notDownloaded.
    if (download->isLoading()) return State::loading;
    if (download->isData() && download->requireValue().filePath) return State::downloaded;
    return State::notDownloaded;
}

double DownloadButton::ringValue(const AsyncValue<PodcastDownload>* download) {
    if (!download || !download->isLoading()) return 0;
    const double fraction = download->progress().value_or(0);
    if (fraction >= 1.0 || fraction < 0) return 0;
    return fraction;
}

QCoro::Task<void> DownloadButton::press(StateScope& scope, PodcastEpisodeDownloadManager* download,
                                        Audio episode,
                                        std::function<QCoro::Task<void>()> onSubscribe) {
    // The manager can be destroyed during either wait below, so it is held weakly and tested again
    // before use.
    QPointer<PodcastEpisodeDownloadManager> manager(download);
    const QString feed = episode.feedUrl().value_or(QString());
    // The set as stored: a guess while it loads could unsubscribe the podcast instead.
    auto reading = scope.future(subscribedPodcastsManagerProvider);
    const OrderedStringSet subscribed = co_await std::move(reading);
    const bool isSubscribed = subscribed.contains(feed);
    // An exception from subscribing leaves the coroutine here, and the download is then not
    // toggled.
    if (!isSubscribed && onSubscribe) {
        auto subscribing = onSubscribe();
        co_await std::move(subscribing);
    }
    if (!manager) co_return;
    auto toggling = manager->toggleDownload();
    co_await std::move(toggling);
}
