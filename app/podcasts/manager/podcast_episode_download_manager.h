#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/family.h"
#include "podcasts/data/podcast_download.h"
#include "podcasts/service/download_cancel_token.h"

#include <memory>
#include <optional>

class DownloadIndex;
class DownloadService;

// One episode's download: loading with its progress while it runs, else the episode's
// PodcastDownload. Dropping the manager (no view watches it) cancels a running download.
class PodcastEpisodeDownloadManager : public AsyncManager<PodcastDownload> {
public:
    PodcastEpisodeDownloadManager(LazyService<DownloadService> service,
                                  LazyService<DownloadIndex> index, const Audio& audio)
        : service_(std::move(service)), index_(std::move(index)), audio_(audio) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<PodcastEpisodeDownloadManager> fromServices(ServiceRegistry& services,
                                                                       const Audio& audio);

    bool isRunning() const { return running_.has_value(); }

    // Cancels a running download, else removes a downloaded file, else downloads.
    QCoro::Task<void> toggleDownload();
    QCoro::Task<void> startDownload();
    QCoro::Task<void> removeDownload();
    void cancelDownload();

protected:
    QCoro::Task<PodcastDownload> build(Ref& ref) override;

private:
    void setProgress(qint64 received, qint64 total);

    LazyService<DownloadService> service_;
    LazyService<DownloadIndex> index_;
    Audio audio_;
    std::optional<DownloadCancelToken> running_;
};

// Keyed by the episode, which compares by URL.
inline const Family<PodcastEpisodeDownloadManager, Audio> podcastEpisodeDownloadManagerProvider{
    "podcastEpisodeDownloadManagerProvider",
    Lifetime::autoDispose,
    {.key = [](const Audio& a) { return FamilyKey(a.identityKey()); },
     .print = [](const Audio& a) { return a.url().value_or(a.identityKey()); },
     .createFrom = &PodcastEpisodeDownloadManager::fromServices}};
