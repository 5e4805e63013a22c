/*
 * Serves podcast searches, episode loads, update checks and the index of downloaded files on top
 * of a DAO and a directory client made on first use. An episode load tries the store when allowed,
 * else fetches the feed under a time limit and stores the podcast's row before its episodes. The
 * update check runs such loads one feed at a time under a lock and compares each result with the
 * episode URLs stored beforehand. Adding or removing a download changes the in-memory index only
 * after the database write, and coroutines that go on to use members first check through a
 * QPointer that the service still exists.
 */
#include "podcasts/service/podcast_service.h"

#include "common/data/preference_keys.h"
#include "common/view/tiles/sort_list_by_audio_filter.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/parallel.h"
#include "podcasts/data/find_episodes_timeout_exception.h"
#include "podcasts/data/podcast_search_not_successful_exception.h"
#include "podcasts/data/podcast_update_failures_exception.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/feed_load_cancel.h"
#include "settings/service/settings_service.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

const QString PodcastService::tag = u"PodcastService"_s;

namespace {

// Lets the event loop run once between two feeds of a check: a zero timer, so nothing else
// runs nested inside the check.
QCoro::Task<void> podcastServiceYieldOnce() {
    // The timer's copy of the completer completes the future awaited below, so the coroutine
    // resumes from the event loop and not within the current call.
    Completer<void> turn;
    QTimer::singleShot(0, [turn]() mutable { turn.complete(); });
    co_await turn.future();
}

// Thousands of episodes are built and sorted on a worker, not on the UI thread.
QCoro::Task<QList<Audio>> sortedOnWorker(std::function<QList<Audio>()> build,
                                         AudioSortOrder order) {
    // The job owns its builder and order, so it never reaches into the coroutine's frame from the
    // worker thread.
    QFuture<QList<Audio>> running = QtConcurrent::run([build = std::move(build), order] {
        QList<Audio> audios = build();
        sortListByAudioFilter(audios, order);
        return audios;
    });
    co_return co_await running;
}

// The episodes that can be played, built in parts at once: a feed may have thousands.
QList<Audio> episodesOf(const QList<PodcastEpisodeRecord>& episodes,
                        const PodcastFeedRecord& feed) {
    constexpr qsizetype kPerChunk = 500;
    return Parallel::collect<Audio>(
        episodes.size(), kPerChunk, [&](QList<Audio>& part, qsizetype begin, qsizetype end) {
            // Episodes without a content URL are left out, so the result can be shorter than the
            // feed's own list.
            for (qsizetype i = begin; i < end; ++i)
                if (episodes.at(i).contentUrl)
                    part.append(Audio::fromPodcast(episodes.at(i), feed));
        });
}

}  // namespace

PodcastService::PodcastService(std::shared_ptr<PodcastDao> dao,
                               std::shared_ptr<SettingsService> settings,
                               std::shared_ptr<QNetworkAccessManager> network, Options options)
    : dao_(std::move(dao)),
      settings_(std::move(settings)),
      network_(std::move(network)),
      options_(std::move(options)) {
    Logger::o(tag);
}

PodcastService::~PodcastService() {
    Logger::o(tag, false);
}

void PodcastService::initSearchProvider(PodcastSearchProvider provider) {
    // Coroutines already under way hold their own shared_ptr to the client they started with, so a
    // replacement affects only later calls.
    client_ =
        std::make_shared<PodcastDirectoryClient>(network_, std::move(provider), options_.endpoints,
                                                 options_.requestTimeout, options_.unixSeconds);
}

std::shared_ptr<PodcastDirectoryClient> PodcastService::client() {
    // The settings are read only while there is no client. A later change of the provider or its
    // keys takes effect through initSearchProvider, not here.
    if (!client_) {
        // A stored empty text still counts as given.
        const auto key = settings_->getString(PreferenceKeys::podcastIndexApiKey);
        const auto secret = settings_->getString(PreferenceKeys::podcastIndexApiSecret);
        const bool usePodcastIndex = settings_->value(PreferenceKeys::usePodcastIndex);
        // Podcast Index needs the switch and both key texts; with the switch on but the secret not
        // stored, iTunes is used.
        initSearchProvider(usePodcastIndex && key && secret
                               ? PodcastSearchProvider::podcastIndex(*key, *secret)
                               : PodcastSearchProvider::iTunes());
    }
    return client_;
}

const PodcastSearchProvider& PodcastService::searchProvider() {
    // The reference belongs to the client held in client_, so it should not be kept across a call
    // to initSearchProvider.
    return client()->provider();
}

QCoro::Task<PodcastSearchResult> PodcastService::search(std::optional<QString> country,
                                                        std::optional<QString> language, int limit,
                                                        PodcastGenre genre,
                                                        std::optional<QString> query) {
    auto directory = client();
    // A request for 200 results is cut to 80, while one for 25 stays 25.
    limit = std::min(limit, 80);
    const QString countrySent = country.value_or(QString());
    // An empty country counts as none: country "de" with language "en" sends only "de", while
    // country "" with language "en" sends the language.
    const QString languageSent =
        (!country || country->isEmpty()) && language ? *language : QString();
    PodcastSearchResult result;
    try {
        // A null query and an empty one both lead to the charts. The genre matters only there; a
        // text search ignores it.
        if (query && !query->isEmpty()) {
            auto searching = directory->search(*query, countrySent, languageSent, limit);
            result = co_await std::move(searching);
        } else {
            const QString genreId =
                genre == PodcastGenre::all ? QString() : PodcastGenreX::id(genre);
            auto charting = directory->charts(countrySent, genreId, languageSent, limit);
            result = co_await std::move(charting);
        }
    } catch (const std::exception& e) {
        Logger::e(e, tag);
        throw;
    }
    Logger::i(u"Podcast search result: successful=%1, itemCount=%2, query=%3"_s
                  .arg(result.successful ? u"true"_s : u"false"_s)
                  .arg(result.items.size())
                  .arg(query.value_or(u"null"_s)),
              tag);
    // Callers get either a successful result or an exception, so they need not test the flag
    // themselves. An answer that arrived but reports no success has its own exception type, apart
    // from transport errors rethrown above.
    if (!result.successful) throw PodcastSearchNotSuccessfulException();
    co_return result;
}

// Being static and holding the client by shared_ptr, a load that has begun does not depend on the
// service object staying alive.
QCoro::Task<LoadedFeed> PodcastService::loadPodcast(std::shared_ptr<PodcastDirectoryClient> client,
                                                    QString feedUrl,
                                                    std::shared_ptr<FeedLoadCancel> cancel) {
    try {
        auto loading = client->loadFeed(feedUrl, std::move(cancel));
        co_return co_await std::move(loading);
    } catch (const std::exception& e) {
        Logger::e(e, u"loadPodcast"_s);
        throw;
    }
}

// Returns the feed's playable episodes in sorted order. An order passed in overrides the stored
// one and is written back on both the store path and the network path; without one, the stored
// order is read and left as it is.
QCoro::Task<QList<Audio>> PodcastService::findEpisodes(QString feedUrl, bool useStore,
                                                       std::optional<AudioSortOrder> order) {
    // These copies are what the coroutine works with after it first suspends. It must not use
    // members from then on, since the service may be destroyed while a read or the load is
    // running.
    auto dao = dao_;
    auto directory = client();
    const std::chrono::milliseconds limit = options_.feedLimit;

    // The reads are sent together: each would otherwise wait its turn on this thread, which
    // is building the page that asked.
    std::optional<QCoro::Task<AudioSortOrder>> orderRead;
    if (!order) orderRead.emplace(dao->getPodcastOrder(feedUrl));
    auto subscribedRead = dao->isPodcastSubscribed(feedUrl);
    std::optional<QCoro::Task<std::optional<QList<Audio>>>> storedRead;
    if (useStore) storedRead.emplace(dao->getWholeStoredEpisodes(feedUrl));

    AudioSortOrder sortOrder;
    if (order) {
        sortOrder = *order;
    } else {
        sortOrder = co_await std::move(*orderRead);
    }
    const bool subscribed = co_await std::move(subscribedRead);
    if (storedRead) {
        // Only a missing value sends the call on to the network. A list that is present but empty
        // counts as stored and is returned as such.
        std::optional<QList<Audio>> read = co_await std::move(*storedRead);
        if (read) {
            Logger::i(u"Skipping episode load from network for "_s + feedUrl +
                          u", loading from DB instead"_s,
                      tag);
            // The builder gives its list away by move to spare a copy, so it may run only once,
            // which is how sortedOnWorker uses it.
            auto sorting = sortedOnWorker(
                [read = std::move(*read)]() mutable { return std::move(read); }, sortOrder);
            QList<Audio> stored = co_await std::move(sorting);
            // The order is recorded only once the sorted list is ready, so a failed read or sort
            // leaves the stored order untouched.
            if (order) {
                auto recording = dao->reorderPodcast(feedUrl, sortOrder);
                co_await std::move(recording);
            }
            co_return stored;
        }
    }

    Logger::i(u"Fetching all episodes from "_s + directory->provider().logName() +
                  u" for feedUrl: "_s + feedUrl,
              tag);
    // The token is shared with the load so that it can still be stopped from here after the task
    // itself has been moved into the timeout.
    auto cancel = std::make_shared<FeedLoadCancel>();
    auto loading = loadPodcast(directory, feedUrl, cancel);
    auto bounded = withTimeout(std::move(loading), limit, FindEpisodesTimeoutException());
    LoadedFeed loaded;
    try {
        loaded = co_await std::move(bounded);
    } catch (const FindEpisodesTimeoutException&) {
        // Stop the transfer: a late answer is neither parsed nor stored.
        cancel->cancel();
        throw;
    }

    // The episodes are built while the podcast's row is stored.
    PodcastFeedRecord feed = loaded.feed;
    // The episodes are tied to the URL that was asked for, whatever URL the loaded record carries,
    // so they match the key the store calls below use.
    feed.url = feedUrl;
    // This moves the episodes out of `loaded` but copies the feed record, because the store calls
    // below still read loaded.feed.
    auto building = sortedOnWorker(
        [episodes = std::move(loaded.episodes), feed] { return episodesOf(episodes, feed); },
        sortOrder);
    // The row may have changed during the load: its subscription and order stay.
    auto storing =
        dao->upsertPodcast(loaded.feed.copyright.value_or(QString()), feedUrl, loaded.feed.image,
                           loaded.feed.title.value_or(QString()), subscribed);
    // The row is written before the order and the episodes that belong to it. Should this throw,
    // the worker still finishes on data it owns.
    co_await std::move(storing);
    QList<Audio> audios = co_await std::move(building);
    if (order) {
        auto recording = dao->reorderPodcast(feedUrl, sortOrder);
        co_await std::move(recording);
    }
    // The stored list is the one returned: already sorted, and without the episodes that have no
    // content URL.
    auto episodesStoring = dao->upsertEpisodes(audios, feedUrl, loaded.feed.description);
    co_await std::move(episodesStoring);
    co_return audios;
}

// A failure to read the names is logged and not passed on; the caller then gets an empty list.
QCoro::Task<QList<PodcastGenre>> PodcastService::loadGenres() {
    auto directory = client();
    QStringList names;
    try {
        auto reading = directory->genreNames();
        names = co_await std::move(reading);
    } catch (const std::exception& e) {
        Logger::e(e, tag);
    }
    QList<PodcastGenre> genres;
    for (const QString& name : names) {
        const PodcastGenre genre = PodcastGenreX::fromString(name);
        // Two names that map to the same genre yield it once, at the place of the first.
        if (!genres.contains(genre)) genres.append(genre);
    }
    co_return genres;
}

QCoro::Task<QMap<QString, QList<Audio>>> PodcastService::checkForUpdates(
    QStringList feedUrls, ProgressCallback onProgress) {
    // A second check waits for the first, then runs in full.
    auto check = [this, feedUrls, onProgress]() { return runUpdateCheck(feedUrls, onProgress); };
    // The callable owns copies of the URLs and the callback, so a long wait needs nothing from the
    // caller. Code that holds updateLock() elsewhere keeps the check waiting too.
    auto locked = updateLock_.synchronized(std::move(check));
    co_return co_await std::move(locked);
}

QCoro::Task<QMap<QString, QList<Audio>>> PodcastService::runUpdateCheck(
    QStringList feedUrls, ProgressCallback onProgress) {
    // Lets the loop notice between suspensions that the service is gone. It then ends early and
    // still reports what was found so far.
    QPointer<PodcastService> self(this);
    auto dao = dao_;
    QStringList feeds = std::move(feedUrls);
    if (feeds.isEmpty()) {
        auto reading = dao->getSubscribedPodcasts();
        // The subscriptions are taken as a snapshot; one added during the check is not visited.
        feeds = (co_await std::move(reading)).values();
    }
    QMap<QString, QList<Audio>> updates;
    QList<PodcastUpdateFailure> failures;
    // The count stays fixed for the progress shares. With no feeds at all the loop is skipped, so
    // nothing is divided by zero, no progress is reported and the result is empty.
    const qsizetype count = feeds.size();
    for (qsizetype i = 0; i < count && self; ++i) {
        const QString feedUrl = feeds.at(i);
        // The stamp is only logged. What counts as new is decided by comparing URLs below, not by
        // time.
        auto stampRead = dao->getPodcastLastUpdated(feedUrl);
        const std::optional<QString> stamp = co_await std::move(stampRead);
        auto nameRead = dao->getPodcastName(feedUrl);
        const QString name = (co_await std::move(nameRead)).value_or(QString());
        Logger::i(u"checking update for: "_s + name, tag);
        Logger::i(u"storedTimeStamp: "_s + stamp.value_or(u"null"_s), tag);
        // This has to be read before the load, because findEpisodes stores what it fetched. Read
        // afterwards, the set would already hold the new episodes and nothing would look fresh.
        auto urlsRead = dao->getStoredEpisodeUrls(feedUrl);
        const OrderedStringSet stored = co_await std::move(urlsRead);
        if (!self) break;
        try {
            // The stored order is read by the load itself and not written back, so an order
            // changed during the load stays.
            auto loading = self->findEpisodes(feedUrl, false);
            const QList<Audio> loaded = co_await std::move(loading);
            // Only a feed that loaded counts as updated.
            auto stamping = dao->addPodcastLastUpdated(feedUrl, QDateTime::currentDateTimeUtc());
            co_await std::move(stamping);
            QList<Audio> fresh;
            OrderedStringSet seen;
            for (const Audio& audio : loaded) {
                const auto url = audio.url();
                // With a and b stored and a, c, c, d loaded, `fresh` becomes c, d: `seen` drops
                // the repeat within the feed. Episodes without a URL are passed over, and a feed
                // with nothing stored has all its other episodes count as new.
                if (url && !stored.contains(*url) && seen.insert(*url)) fresh.append(audio);
            }
            if (!fresh.isEmpty()) {
                updates.insert(feedUrl, fresh);
                auto marking = dao->addPodcastUpdate(feedUrl);
                co_await std::move(marking);
            }
        } catch (...) {
            // The exception_ptr keeps the error alive beyond this handler, so it can travel in the
            // exception thrown after the last feed.
            const std::exception_ptr error = std::current_exception();
            Logger::e(u"Update check failed for "_s + feedUrl + u": "_s + Logger::describe(error),
                      tag);
            failures.append(PodcastUpdateFailure{feedUrl, name, error});
        }
        // Failed feeds count as handled too: with four feeds the calls report 0.25, 0.5, 0.75 and
        // 1.
        if (onProgress) onProgress(double(i + 1) / double(count));
        auto turn = podcastServiceYieldOnce();
        co_await std::move(turn);
    }
    if (!failures.isEmpty()) throw PodcastUpdateFailuresException(failures, updates);
    co_return updates;
}

// The marks go one after another, and a delete that throws ends the loop with the remaining feeds
// still marked.
QCoro::Task<void> PodcastService::removePodcastUpdates(QStringList feedUrls,
                                                       ProgressCallback onProgress) {
    auto dao = dao_;
    const qsizetype count = feedUrls.size();
    for (qsizetype i = 0; i < count; ++i) {
        auto deleting = dao->deletePodcastUpdate(feedUrls.at(i));
        co_await std::move(deleting);
        if (onProgress) onProgress(double(i + 1) / double(count));
    }
}

std::optional<QString> PodcastService::getDownloadPath(const std::optional<Audio>& audio) {
    if (!audio || !audio->url()) return std::nullopt;
    const auto path = downloadFilePaths_.value(*audio->url());
    // The disk is asked on each call, so a file deleted outside the app stops counting as
    // downloaded at once, although its entry stays in the index until it is removed or reloaded.
    if (!path || !QFileInfo::exists(*path)) return std::nullopt;
    return path;
}

void PodcastService::setDownloads(OrderedStringMap filePaths, OrderedStringSet feeds) {
    const bool feedsChanged = !(feeds == feedsWithDownloads_);
    downloadFilePaths_ = std::move(filePaths);
    feedsWithDownloads_ = std::move(feeds);
    // The signal tells of changes in the set of feeds only; new paths within the same feeds stay
    // silent. Both members are replaced first, so slots that run directly see the new state.
    if (feedsChanged) Q_EMIT downloadsChanged();
}

QCoro::Task<void> PodcastService::addDownload(QString feedUrl, QString filePath, QString url) {
    if (downloadFilePaths_.contains(url)) co_return;
    QPointer<PodcastService> self(this);
    auto writing = dao_->addDownload(feedUrl, filePath, url);
    co_await std::move(writing);
    if (!self) co_return;
    // The index follows the database, so a write that throws leaves no entry here that the store
    // lacks.
    downloadFilePaths_.insert(url, filePath);
    // The insert succeeds only for the feed's first download, so a second episode of the same feed
    // emits nothing.
    if (feedsWithDownloads_.insert(feedUrl)) Q_EMIT downloadsChanged();
}

QCoro::Task<void> PodcastService::removeDownload(QString feedUrl, QString url) {
    if (const auto path = downloadFilePaths_.value(url); path && QFileInfo::exists(*path))
        QFile::remove(*path);
    // A URL that is not in the index ends here, before the database is touched.
    if (!downloadFilePaths_.contains(url)) co_return;
    QPointer<PodcastService> self(this);
    auto deleting = dao_->deleteDownload({url});
    co_await std::move(deleting);
    // The entry may have gone while the delete was running, for example through a second call for
    // the same URL. Only the call that really removes it goes on to look at the feed.
    if (!self || !downloadFilePaths_.remove(url)) co_return;
    // Another entry of the feed keeps it in the set; the index does not know feeds.
    auto reading = dao_->getDownloads();
    const PodcastDownloads stored = co_await std::move(reading);
    if (!self) co_return;
    // The records were read after the delete, so they show what is left. If the feed had two
    // downloads, it is still listed after the first removal and no signal is sent; after the
    // second it leaves the set.
    if (!stored.feedsWithDownloads.contains(feedUrl) && feedsWithDownloads_.remove(feedUrl))
        Q_EMIT downloadsChanged();
}

QCoro::Task<void> PodcastService::loadDownloads(std::optional<QString> folder,
                                                QStringList ownedFiles) {
    QPointer<PodcastService> self(this);
    auto dao = dao_;
    auto reading = dao->getDownloads();
    const PodcastDownloads stored = co_await std::move(reading);
    auto cleaning = dao->cleanUpDownloadMismatches(stored.downloadFilePaths, folder,
                                                   stored.feedsWithDownloads, ownedFiles);
    const PodcastDownloadsCleanUp cleaned = co_await std::move(cleaning);
    // The clean-up in the database stands even if the service has gone meanwhile; only the
    // in-memory update is skipped.
    if (self) setDownloads(cleaned.newDownloadFilePaths, cleaned.newFeedsWithDownloads);
}

QCoro::Task<void> PodcastService::removeAllDownloads(std::optional<QString> folder,
                                                     QStringList ownedFiles) {
    QPointer<PodcastService> self(this);
    auto dao = dao_;
    QStringList urls;
    // The loop never suspends, so no other coroutine on this thread can change the map while it is
    // being walked.
    for (const auto& [url, path] : downloadFilePaths_) {
        // A file already missing counts as deleted. When an existing one cannot be removed, the
        // throw comes before any record is deleted, so files deleted earlier in the loop keep
        // their records until a later loadDownloads drops them.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            const QString error = u"Cannot delete downloaded file: "_s + path;
            Logger::e(error, tag);
            throw std::runtime_error(error.toStdString());
        }
        urls.append(url);
    }
    auto deleting = dao->deleteDownload(urls);
    co_await std::move(deleting);
    if (!self) co_return;
    // The index is rebuilt from the store instead of being cleared by hand, so the change and its
    // signal go through setDownloads.
    auto loading = loadDownloads(std::move(folder), std::move(ownedFiles));
    co_await std::move(loading);
}

QCoro::Task<void> PodcastService::wipeAndBuildPodcastLibrary(std::optional<QString> folder,
                                                             QStringList ownedFiles) {
    QPointer<PodcastService> self(this);
    auto wiping = dao_->deleteAllPodcasts();
    // The wipe has to finish before the reload, which fills the index from what the store holds at
    // that moment.
    co_await std::move(wiping);
    if (!self) co_return;
    auto loading = loadDownloads(std::move(folder), std::move(ownedFiles));
    co_await std::move(loading);
}

QCoro::Task<OrderedStringSet> PodcastService::getSubscribedPodcasts() {
    // The calls from here on return the DAO's task without awaiting it. They are plain functions,
    // not coroutines, so they use no member after returning, and errors raised inside the task
    // reach whoever awaits it.
    return dao_->getSubscribedPodcasts();
}
QCoro::Task<bool> PodcastService::isPodcastSubscribed(QString feedUrl) {
    return dao_->isPodcastSubscribed(std::move(feedUrl));
}
QCoro::Task<void> PodcastService::togglePodcastSubscription(QString feedUrl) {
    return dao_->togglePodcastSubscription(std::move(feedUrl));
}
QCoro::Task<std::optional<PodcastShortInfo>> PodcastService::getPodcastShortInfo(QString feedUrl) {
    return dao_->getPodcastShortInfo(std::move(feedUrl));
}
QCoro::Task<void> PodcastService::reorderPodcast(QString feedUrl, AudioSortOrder order) {
    // This is the same store call findEpisodes makes when it is given an order, but here no
    // episodes are loaded or sorted.
    return dao_->reorderPodcast(std::move(feedUrl), order);
}
QCoro::Task<OrderedStringSet> PodcastService::ascendingPodcasts() {
    return dao_->ascendingPodcasts();
}
QCoro::Task<void> PodcastService::addPodcastGenre(QString feedUrl, QString genreName) {
    return dao_->insertPodcastGenre(std::move(feedUrl), std::move(genreName));
}
QCoro::Task<std::optional<QString>> PodcastService::findPodcastGenre(QString feedUrl) {
    return dao_->getPodcastGenre(std::move(feedUrl));
}
QCoro::Task<void> PodcastService::updateAudioDuration(Audio audio) {
    return dao_->updateAudioDuration(std::move(audio));
}
QCoro::Task<OrderedStringSet> PodcastService::getPodcastUpdates() {
    // These are the marks that runUpdateCheck sets for feeds with new episodes and
    // removePodcastUpdates takes away.
    return dao_->getPodcastUpdates();
}
QCoro::Task<OrderedStringSet> PodcastService::deleteUnsubscribedPodcastData() {
    return dao_->deleteUnsubscribedPodcastData();
}
QCoro::Task<void> PodcastService::reclaimDiskSpace() {
    return dao_->reclaimDiskSpace();
}
