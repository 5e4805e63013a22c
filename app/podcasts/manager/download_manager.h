#pragma once

#include "platform/lazy_service.h"
#include "platform/state/async_manager.h"
#include "platform/state/provider.h"
#include "podcasts/data/podcast_download.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class DownloadIndex;
class DownloadService;

// The downloads of this run of the program; nothing of it is stored.
struct DownloadManagerState {
    std::optional<QString> downloadsDirectory;
    // The episodes being downloaded, in the order they started.
    QList<Audio> activeDownloads;
    // The episodes downloaded during this run, newest first.
    QList<Audio> recentDownloads;
    std::optional<PodcastDownload> lastEvent;

    bool hasRecentDownloads() const { return !recentDownloads.isEmpty(); }

    bool operator==(const DownloadManagerState& other) const {
        return downloadsDirectory == other.downloadsDirectory &&
               activeDownloads == other.activeDownloads &&
               recentDownloads == other.recentDownloads && lastEvent == other.lastEvent;
    }
};

// The downloads folder in force, the running and the recent downloads and the last event.
class DownloadManager : public AsyncManager<DownloadManagerState> {
public:
    DownloadManager(LazyService<DownloadService> service, LazyService<DownloadIndex> index)
        : service_(std::move(service)), index_(std::move(index)) {}
    // Built by the provider with the services of the scope's registry.
    static std::unique_ptr<DownloadManager> fromServices(ServiceRegistry& services);

    // Applies one event of an episode's download to the running set and the recent list.
    void notifyEvent(const PodcastDownload& download);
    bool hasDownload(const Audio& audio) const;
    // Asks the user for a folder. Only a folder that really differs from the one in force
    // deletes the downloads; a cancelled dialog changes nothing. Answers the folder in force;
    // an invalid folder's exception reaches the caller with nothing changed.
    QCoro::Task<std::optional<QString>> setDownloadsDirectory();

    // The toast for an event worth one, with the episode's title: none for a running download.
    static std::optional<QString> toastText(const PodcastDownload& event);

protected:
    QCoro::Task<DownloadManagerState> build(Ref& ref) override;

private:
    LazyService<DownloadService> service_;
    LazyService<DownloadIndex> index_;
};

inline const Provider<DownloadManager> downloadManagerProvider{
    "downloadManagerProvider", Lifetime::keepAlive, &DownloadManager::fromServices};
