#pragma once

#include "common/data/audio.h"
#include "common/data/audio_sort_order.h"
#include "podcasts/data/ordered_string_set.h"
#include "podcasts/data/podcast_downloads.h"
#include "podcasts/data/podcast_downloads_clean_up.h"
#include "podcasts/data/podcast_short_info.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class Database;
struct PodcastTableData;

// The podcasts, their episodes, update marks, genres and downloads. Every operation is
// one job on the database thread; the DAO keeps nothing but the database and may be
// dropped while its jobs run. Writes and single-table reads go through the companions and
// rows; the genre join, the one-column reads of feeds and URLs and the table list stay SQL
// text. Set arguments are bound as one JSON array (json_each), never spliced into SQL.
class PodcastDao {
public:
    using Now = std::function<QDateTime()>;
    explicit PodcastDao(std::shared_ptr<Database> database, Now now = {});

    // --- Podcasts ---
    // Replaces the row whole: `ascending` goes back to false.
    QCoro::Task<void> addPodcast(QString copyright, QString feedUrl,
                                 std::optional<QString> imageUrl, QString title, bool subscribed);
    // A loaded feed's row: a new row takes `subscribed`; an existing row keeps its
    // `subscribed` and `ascending`, which the user may have changed during the load.
    QCoro::Task<void> upsertPodcast(QString copyright, QString feedUrl,
                                    std::optional<QString> imageUrl, QString title,
                                    bool subscribed);
    QCoro::Task<std::optional<PodcastTableData>> getPodcastData(QString feedUrl);
    QCoro::Task<std::optional<QString>> getPodcastImage(QString feedUrl);
    QCoro::Task<std::optional<QString>> getPodcastName(QString feedUrl);
    QCoro::Task<std::optional<QString>> getPodcastLastUpdated(QString feedUrl);
    QCoro::Task<void> addPodcastLastUpdated(QString feedUrl, QDateTime time);
    QCoro::Task<AudioSortOrder> getPodcastOrder(QString feedUrl);
    QCoro::Task<void> reorderPodcast(QString feedUrl, AudioSortOrder order);
    QCoro::Task<OrderedStringSet> ascendingPodcasts();
    QCoro::Task<bool> isPodcastSubscribed(QString feedUrl);
    QCoro::Task<bool> getPodcastSubscriptionStatus(QString feedUrl);
    QCoro::Task<bool> setPodcastSubscription(QString feedUrl, bool subscribed);
    QCoro::Task<void> togglePodcastSubscription(QString feedUrl);
    // By name.
    QCoro::Task<OrderedStringSet> getSubscribedPodcasts();
    QCoro::Task<std::optional<PodcastShortInfo>> getPodcastShortInfo(QString feedUrl);

    // --- Episodes ---
    // One transaction. An episode already stored keeps its listening position.
    QCoro::Task<void> upsertEpisodes(QList<Audio> audios, QString feedUrl,
                                     std::optional<QString> podcastDescription);
    QCoro::Task<QList<Audio>> getEpisodes(QString feedUrl);
    // The stored episodes of a podcast stored whole (with its picture), in one read; nothing
    // when the podcast, its picture or its episodes are not stored.
    QCoro::Task<std::optional<QList<Audio>>> getWholeStoredEpisodes(QString feedUrl);
    QCoro::Task<bool> hasPodcastStoredEpisodes(QString feedUrl);
    QCoro::Task<OrderedStringSet> getStoredEpisodeUrls(QString feedUrl);
    QCoro::Task<void> updateAudioDuration(Audio audio);

    // --- Update marks ---
    QCoro::Task<void> addPodcastUpdate(QString feedUrl);
    QCoro::Task<OrderedStringSet> getPodcastUpdates();
    QCoro::Task<void> deletePodcastUpdate(QString feedUrl);

    // --- Downloads ---
    QCoro::Task<void> addDownload(QString feedUrl, QString filePath, QString url);
    QCoro::Task<void> deleteDownload(QStringList urls);
    QCoro::Task<PodcastDownloads> getDownloads();
    // Drops the rows whose file is gone. Of `ownedFiles` (what this program wrote into
    // `folder`), deletes the plain files that no row names; nothing else in the folder is
    // looked at. Throws std::runtime_error "Cannot check existence of file".
    QCoro::Task<PodcastDownloadsCleanUp> cleanUpDownloadMismatches(OrderedStringMap paths,
                                                                   std::optional<QString> folder,
                                                                   OrderedStringSet feeds,
                                                                   QStringList ownedFiles);

    // --- Genres ---
    QCoro::Task<void> insertPodcastGenre(QString feedUrl, QString name);
    QCoro::Task<std::optional<QString>> getPodcastGenre(QString feedUrl);

    // --- Deletion ---
    QCoro::Task<OrderedStringSet> deletePodcastAndFriends(OrderedStringSet feeds);
    QCoro::Task<OrderedStringSet> deleteUnsubscribedPodcastData();
    QCoro::Task<void> deleteAllPodcasts();
    QCoro::Task<void> reclaimDiskSpace();

private:
    std::shared_ptr<Database> db_;
    Now now_;
};
