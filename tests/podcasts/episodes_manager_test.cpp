/*
 * Drives the episode list of one feed against the loopback server, and counts feed requests to
 * tell a network load from a recomputation in memory. SetUp adds a database, the podcast service
 * and the saved positions to the download stack. A test watches a list, waits for its first load,
 * then changes the search, flags, positions, downloads or order and reads the state again. The
 * watch is what keeps a list alive, so dropping it is a step of the tests too: it leads to a new
 * list or ends a download.
 */
#include "download_fixture.h"

#include "common/persistence/database.h"
#include "player/manager/audio_progress_manager.h"
#include "player/persistence/database_player_dao.h"
#include "player/service/player_state_store.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_updates_only_manager.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "support/wait.h"

#include <QDateTime>
#include <QLocale>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A feed without image (so a stored copy never stands in for it) of `count` episodes,
// "Episode 1" the newest.
QByteArray episodesManagerFeed(const LoopbackHttpServer& server, int count,
                               const QString& media = u"/media/%1.mp3"_s) {
    QString items;
    const QDateTime newest(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    for (int i = 1; i <= count; ++i) {
        // The first arg fills both uses of %1. The url and the date then go in together, so a
        // percent sign inside the url is not taken for a placeholder. The C locale keeps day and
        // month names in English on any machine. Each episode is a day older than the one before
        // it.
        items +=
            uR"(<item><title>Episode %1</title>
<enclosure url="%2" type="audio/mpeg" length="1"/>
<pubDate>%3</pubDate><itunes:duration>10:00</itunes:duration>
<description>About episode %1</description></item>
)"_s.arg(i)
                .arg(server.url(media.arg(i)).toString(),
                     QLocale::c().toString(newest.addDays(-i),
                                           u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s));
    }
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel><title>Show</title>
)"_s + items +
            u"</channel></rss>"_s)
        .toUtf8();
}

// The download test's scope, service and index, with the podcast store and service over the
// same loopback server and the player's saved positions.
class EpisodesManagerTest : public DownloadTest {
protected:
    std::shared_ptr<Database> database;
    std::shared_ptr<PodcastService> podcasts;
    std::shared_ptr<PlayerStateStore> positions;

    void SetUp() override {
        DownloadTest::SetUp();
        DatabaseConfig config;
        // The database lives in the test's temporary folder, so positions and orders saved by one
        // test do not reach another.
        config.supportDir = tmp.path();
        database = std::make_shared<Database>(config);
        podcasts = std::make_shared<PodcastService>(std::make_shared<PodcastDao>(database),
                                                    settings, http);
        positions =
            std::make_shared<PlayerStateStore>(std::make_shared<DatabasePlayerDao>(database));
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(podcasts);
        registry.registerInstance<PlayerStateStore>(positions);
    }

    QString feed() const { return server.url(u"/feed.xml"_s).toString(); }
    int feedRequests() const { return int(server.requestsTo(u"/feed.xml"_s).size()); }
    // May be called again within a test: the new answer replaces the earlier one for the feed,
    // which is how the recovery test turns a 500 into a working feed.
    void serveFeed(int count) {
        server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(episodesManagerFeed(server, count)));
    }

    // Returns a reference into the list's current state and requires that state to hold a value.
    // Read it afresh after a change instead of keeping it.
    const EpisodesState& data(const Watch<EpisodesManager>& list) {
        return list.state().requireValue();
    }
    static QStringList titles(const QList<Audio>& list) {
        QStringList out;
        for (const Audio& a : list) out.append(a.title().value_or(QString()));
        return out;
    }
    // Searches all filtered episodes, not just the displayed page, and returns a copy that
    // outlives later state changes. A missing title throws, which fails the test at once.
    static Audio titled(const EpisodesState& state, const QString& title) {
        for (const Audio& a : state.filteredEpisodes)
            if (a.title() == title) return a;
        throw std::runtime_error("no such episode");
    }
};

TEST_F(EpisodesManagerTest, OnlyTheFirstBuildLoadsEverythingElseRecomputesInMemory) {
    serveFeed(60);
    auto list = scope->watch(episodesManagerProvider(feed()));
    // Kept as a copy, because the full set of episodes is needed again further down, when a flag
    // has emptied the list.
    const EpisodesState first = awaitSync(scope->future(episodesManagerProvider(feed())));
    EXPECT_EQ(feedRequests(), 1);
    // filteredCount covers all matches, while `episodes` holds the part shown so far: 25 of 60.
    EXPECT_EQ(first.filteredCount, 60);
    EXPECT_EQ(first.episodes.size(), 25);
    EXPECT_EQ(first.order, AudioSortOrder::descending);
    EXPECT_EQ(first.episodes.first().title(), u"Episode 1"_s);

    // Pages of 25 up to the end, then nothing more.
    list->loadMore();
    EXPECT_EQ(data(list).episodes.size(), 50);
    list->loadMore();
    EXPECT_EQ(data(list).episodes.size(), 60);
    EXPECT_FALSE(data(list).hasMore);
    list->loadMore();
    EXPECT_EQ(data(list).displayedCount, 60);

    // A search, or another filter, starts again at one page.
    list->setSearchQuery(u"episode"_s);
    EXPECT_EQ(data(list).episodes.size(), 25);
    EXPECT_EQ(data(list).filteredCount, 60);
    // Grows the page first; otherwise the 25 checked after the filter change would hold even if
    // paging had not started over.
    list->loadMore();
    list->setFilter();
    EXPECT_EQ(data(list).filter, PodcastEpisodeFilter::description);
    EXPECT_EQ(data(list).episodes.size(), 25);
    list->setFilter();
    list->setSearchQuery(std::nullopt);
    list->toggleShowSearch();
    EXPECT_TRUE(data(list).showSearch);

    // A saved position under the updates-only flag.
    const Audio newest = titled(data(list), u"Episode 1"_s);
    scope->read(podcastUpdatesOnlyManagerProvider).set(true);
    // No position is saved yet, so the flag alone hides nothing. Marking one episode then takes
    // the count from 60 to 59.
    EXPECT_EQ(data(list).filteredCount, 60);
    awaitSync(scope->read(audioProgressManagerProvider).toggleAudiosProgress({newest}, true));
    EXPECT_EQ(data(list).filteredCount, 59);
    EXPECT_FALSE(data(list).filteredEpisodes.contains(newest));
    scope->read(podcastUpdatesOnlyManagerProvider).set(false);
    EXPECT_EQ(data(list).filteredCount, 60);

    // A download event under the downloads-only flag.
    scope->read(podcastDownloadsOnlyManagerProvider).set(true);
    EXPECT_EQ(data(list).filteredCount, 0);
    // Taken from the first state, since the list's own filtered episodes are empty at this point.
    const Audio seventh = titled(first, u"Episode 7"_s);
    const QString path = QDir(folder).filePath(u"7.mp3"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The fake index gives a path only when both row and file exist, so both are in place before
    // the event is sent. An empty file is enough, as its content is not looked at.
    index->rows.append({feed(), path, *seventh.url()});
    downloads().notifyEvent(PodcastDownload{DownloadStatus::completed, seventh, path});
    EXPECT_EQ(titles(data(list).filteredEpisodes), QStringList{u"Episode 7"_s});
    scope->read(podcastDownloadsOnlyManagerProvider).set(false);

    // Reordering sorts what was loaded and records the order.
    list->loadMore();
    awaitSync(list->reorder(AudioSortOrder::ascending));
    EXPECT_EQ(data(list).order, AudioSortOrder::ascending);
    EXPECT_EQ(data(list).episodes.size(), 25);
    // Ascending puts the oldest first, and Episode 60 is the oldest. It was not on the pages
    // displayed before, so the sort covers all loaded episodes.
    EXPECT_EQ(data(list).episodes.first().title(), u"Episode 60"_s);
    EXPECT_EQ(data(list).filteredEpisodes.last().title(), u"Episode 1"_s);
    // Gives pending work a chance to run, so that a late request would still be counted.
    settle();
    EXPECT_EQ(feedRequests(), 1);

    // The next list of the feed starts in the recorded order.
    list.reset();
    settle();
    auto next = scope->watch(episodesManagerProvider(feed()));
    const EpisodesState again = awaitSync(scope->future(episodesManagerProvider(feed())));
    EXPECT_EQ(again.order, AudioSortOrder::ascending);
    EXPECT_EQ(again.episodes.first().title(), u"Episode 60"_s);
    // The search bar was open in the old list. Being closed here shows that this flag went with
    // the list, while the order was kept.
    EXPECT_FALSE(again.showSearch);
}

TEST_F(EpisodesManagerTest, AnEmptyFeedLoadsOnceAndRefreshLoadsItAgain) {
    serveFeed(0);
    auto list = scope->watch(episodesManagerProvider(feed()));
    const EpisodesState first = awaitSync(scope->future(episodesManagerProvider(feed())));
    EXPECT_EQ(first.filteredCount, 0);
    // Tells a loaded list with no episodes from one that has not loaded, which the count of 0
    // cannot.
    EXPECT_TRUE(list->isLoaded());

    // An episode of another feed. The changes below reach a list that is loaded but empty; taking
    // empty for not loaded would request the feed again, and the count would pass 1.
    const Audio elsewhere({.url = server.url(u"/other.mp3"_s).toString(),
                           .audioType = AudioType::podcast,
                           .durationMs = 5.0,
                           .feedUrl = server.url(u"/other.xml"_s).toString()});
    scope->read(podcastUpdatesOnlyManagerProvider).set(true);
    scope->read(podcastDownloadsOnlyManagerProvider).set(true);
    awaitSync(scope->read(audioProgressManagerProvider).toggleAudiosProgress({elsewhere}, true));
    downloads().notifyEvent(PodcastDownload{DownloadStatus::failed, elsewhere, std::nullopt});
    scope->read(podcastUpdatesOnlyManagerProvider).set(false);
    settle();
    EXPECT_EQ(feedRequests(), 1);
    EXPECT_TRUE(list.state().isData());

    // An explicit refresh does go to the server, so the count rises from 1 to 2.
    awaitSync(list->refresh());
    EXPECT_EQ(feedRequests(), 2);
    EXPECT_EQ(data(list).filteredCount, 0);
}

TEST_F(EpisodesManagerTest, AFailedFirstLoadIsTheErrorAndRefreshRecovers) {
    server.on("GET", u"/feed.xml"_s, LoopbackResponse::withStatus(500));
    auto list = scope->watch(episodesManagerProvider(feed()));
    ASSERT_TRUE(waitUntil([&] { return list.state().hasError(); }, 10s));
    EXPECT_FALSE(list->isLoaded());
    // Nothing to recompute without episodes: the error stays.
    scope->read(podcastUpdatesOnlyManagerProvider).set(true);
    // The query is remembered although there is nothing to search. It applies to the three
    // episodes loaded later, and since no title contains an x, none of them match.
    list->setSearchQuery(u"x"_s);
    EXPECT_TRUE(list.state().hasError());

    serveFeed(3);
    awaitSync(list->refresh());
    ASSERT_TRUE(list.state().isData());
    EXPECT_EQ(data(list).filteredCount, 0);  // the search for "x" is still in force
    // Clearing the search brings back all three without another load, newest first.
    list->setSearchQuery(std::nullopt);
    EXPECT_EQ(titles(data(list).filteredEpisodes),
              (QStringList{u"Episode 1"_s, u"Episode 2"_s, u"Episode 3"_s}));
}

TEST_F(EpisodesManagerTest, ARunningDownloadOutlivesItsRowUntilTheListGoes) {
    // The episode number goes into the query string: the two episodes have different urls, yet the
    // one handler below answers for both.
    server.on("GET", u"/feed.xml"_s,
              LoopbackResponse::xml(episodesManagerFeed(server, 2, u"/slow.mp3?%1"_s)));
    // Another body without end: the run cannot complete by itself, so its end can be put down to
    // the list going away.
    server.on("GET", u"/slow.mp3"_s,
              LoopbackResponse::streamed(
                  [](qint64) -> std::optional<QByteArray> { return QByteArray(16 * 1024, 'x'); },
                  20ms, "audio/mpeg"));
    // The optional lets the test end this watch, and the row's below, at a chosen moment.
    auto list = std::make_optional(scope->watch(episodesManagerProvider(feed())));
    const EpisodesState state = awaitSync(scope->future(episodesManagerProvider(feed())));
    const Audio episode = titled(state, u"Episode 2"_s);

    // The row's download button starts it, then the row scrolls away.
    auto row = std::make_optional(scope->watch(podcastEpisodeDownloadManagerProvider(episode)));
    auto run = startFuture((*row)->startDownload());
    // The download has to be listed as active before the row goes, or the test would drop a run
    // that had not begun.
    ASSERT_TRUE(
        waitUntil([&] { return downloads().valueOrNull()->activeDownloads.size() == 1; }, 10s));
    // The list holds the running download of its episode by url; this hold keeps the run going
    // once the row's watch is gone.
    EXPECT_EQ((*list)->heldDownloads(), QStringList{*episode.url()});
    row.reset();
    // Lets the release of the row take effect first; checked at once, the run would look alive in
    // either case.
    settle();
    EXPECT_FALSE(run.isCompleted());
    EXPECT_EQ(downloads().valueOrNull()->activeDownloads.size(), 1);

    // Leaving the page drops the list, and with it the download.
    list.reset();
    // The run's end and its removal from the active downloads need not happen at the same moment,
    // so both are awaited.
    ASSERT_TRUE(waitUntil(
        [&] { return run.isCompleted() && downloads().valueOrNull()->activeDownloads.isEmpty(); },
        10s));
    // The status separates a cancelled run from one that failed, which would also have emptied the
    // active downloads.
    EXPECT_EQ(downloads().valueOrNull()->lastEvent->status, DownloadStatus::cancelled);
}

}  // namespace
