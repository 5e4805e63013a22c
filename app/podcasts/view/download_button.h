#pragma once

#include "common/data/audio.h"
#include "platform/state/async_value.h"
#include "podcasts/data/podcast_download.h"

#include <functional>

#include <qcoro/qcorotask.h>

class PodcastEpisodeDownloadManager;
class StateScope;

// An episode's download action: not downloaded, loading with a ring of the fraction received,
// or downloaded.
class DownloadButton {
public:
    enum class State { notDownloaded, loading, downloaded };

    static State stateOf(const AsyncValue<PodcastDownload>* download);
    // The ring while loading: the fraction received, 0 before the first progress; a fraction
    // of exactly 1 shows as 0 (the file is not kept yet).
    static double ringValue(const AsyncValue<PodcastDownload>* download);
    // Subscribes the episode's podcast first when it is not subscribed, then cancels, starts
    // or removes the download. The manager is the one the caller watches: a download lives
    // as long as someone watches it.
    static QCoro::Task<void> press(StateScope& scope, PodcastEpisodeDownloadManager* download,
                                   Audio episode, std::function<QCoro::Task<void>()> onSubscribe);
};
