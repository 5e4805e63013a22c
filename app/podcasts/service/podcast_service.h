#pragma once

#include "common/data/audio.h"
#include "common/data/audio_sort_order.h"
#include "common/data/podcast_genre.h"
#include "platform/async_lock.h"
#include "player/service/download_path_source.h"
#include "podcasts/data/loaded_feed.h"
#include "podcasts/data/ordered_string_map.h"
#include "podcasts/data/ordered_string_set.h"
#include "podcasts/data/podcast_search_provider.h"
#include "podcasts/data/podcast_search_result.h"
#include "podcasts/data/podcast_short_info.h"
#include "podcasts/service/podcast_directory_client.h"
#include "podcasts/service/podcast_service_options.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class FeedLoadCancel;
class PodcastDao;
class QNetworkAccessManager;
class SettingsService;

// The podcast back end: directory search, feed loading and storing, where downloaded
// episodes lie, and the store's operations for the podcast pages. Building it does no
// I/O (the player takes it at start-up); the directory provider is chosen from the
// settings just before the first request.
class PodcastService : public QObject, public DownloadPathSource {
    Q_OBJECT
public:
    static const QString tag;

    using Options = PodcastServiceOptions;

    PodcastService(std::shared_ptr<PodcastDao> dao, std::shared_ptr<SettingsService> settings,
                   std::shared_ptr<QNetworkAccessManager> network, Options options = Options());
    ~PodcastService() override;

    // Replaces the directory client.
    void initSearchProvider(PodcastSearchProvider provider);
    // The provider in force, chosen now if it was not yet.
    const PodcastSearchProvider& searchProvider();

    // `language` is a two-letter code; it is sent only without a country.
    QCoro::Task<PodcastSearchResult> search(std::optional<QString> country,
                                            std::optional<QString> language, int limit,
                                            PodcastGenre genre, std::optional<QString> query);
    QCoro::Task<QList<Audio>> findEpisodes(QString feedUrl, bool useStore,
                                           std::optional<AudioSortOrder> order = std::nullopt);
    QCoro::Task<QList<PodcastGenre>> loadGenres();

    // Receives the share of the feeds handled, 0 to 1.
    using ProgressCallback = std::function<void(double)>;
    // Loads the feeds (every subscription, by name, when empty) and marks those with new
    // episodes; answers each such feed with its new episodes. One check at a time, under the
    // update lock. A feed that fails is logged and skipped, keeping its last update time;
    // when any failed, throws PodcastUpdateFailuresException holding what the others found.
    QCoro::Task<QMap<QString, QList<Audio>>> checkForUpdates(QStringList feedUrls,
                                                             ProgressCallback onProgress);
    // Takes the update marks of the feeds away.
    QCoro::Task<void> removePodcastUpdates(QStringList feedUrls, ProgressCallback onProgress);

    // Loads and parses one feed, logging a failure under "loadPodcast".
    static QCoro::Task<LoadedFeed> loadPodcast(std::shared_ptr<PodcastDirectoryClient> client,
                                               QString feedUrl,
                                               std::shared_ptr<FeedLoadCancel> cancel = nullptr);

    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override;

    // --- The store, passed through ---
    QCoro::Task<OrderedStringSet> getSubscribedPodcasts();
    QCoro::Task<bool> isPodcastSubscribed(QString feedUrl);
    QCoro::Task<void> togglePodcastSubscription(QString feedUrl);
    QCoro::Task<std::optional<PodcastShortInfo>> getPodcastShortInfo(QString feedUrl);
    QCoro::Task<void> reorderPodcast(QString feedUrl, AudioSortOrder order);
    QCoro::Task<OrderedStringSet> ascendingPodcasts();
    QCoro::Task<void> addPodcastGenre(QString feedUrl, QString genreName);
    QCoro::Task<std::optional<QString>> findPodcastGenre(QString feedUrl);
    QCoro::Task<void> updateAudioDuration(Audio audio);
    QCoro::Task<OrderedStringSet> getPodcastUpdates();
    QCoro::Task<OrderedStringSet> deleteUnsubscribedPodcastData();
    QCoro::Task<void> reclaimDiskSpace();

    // --- Run-time state of the update checks and the downloads ---
    AsyncLock& updateLock() { return updateLock_; }
    // Episode URL to file path, in the order the downloads were recorded.
    const OrderedStringMap& downloadFilePaths() const { return downloadFilePaths_; }
    const OrderedStringSet& feedsWithDownloads() const { return feedsWithDownloads_; }
    void setDownloads(OrderedStringMap filePaths, OrderedStringSet feeds);
    // Records a finished download unless the URL already has one.
    QCoro::Task<void> addDownload(QString feedUrl, QString filePath, QString url);
    // Deletes the file and its record; the feed keeps its place while it has others.
    QCoro::Task<void> removeDownload(QString feedUrl, QString url);
    // Reads the records and drops those whose file is gone; of `ownedFiles` (the files the
    // downloads wrote into `folder`, the folder in force) deletes those no record names.
    QCoro::Task<void> loadDownloads(std::optional<QString> folder, QStringList ownedFiles);
    // Deletes every downloaded file (the first failure ends it) and its record, then loads.
    QCoro::Task<void> removeAllDownloads(std::optional<QString> folder, QStringList ownedFiles);
    // Empties the podcast tables, compacts the file and loads the downloads again.
    QCoro::Task<void> wipeAndBuildPodcastLibrary(std::optional<QString> folder,
                                                 QStringList ownedFiles);

Q_SIGNALS:
    void downloadsChanged();

private:
    std::shared_ptr<PodcastDirectoryClient> client();
    QCoro::Task<QMap<QString, QList<Audio>>> runUpdateCheck(QStringList feedUrls,
                                                            ProgressCallback onProgress);

    std::shared_ptr<PodcastDao> dao_;
    std::shared_ptr<SettingsService> settings_;
    std::shared_ptr<QNetworkAccessManager> network_;
    Options options_;
    std::shared_ptr<PodcastDirectoryClient> client_;
    AsyncLock updateLock_;
    OrderedStringMap downloadFilePaths_;
    OrderedStringSet feedsWithDownloads_;
};
