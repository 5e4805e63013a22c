/*
 * Runs the podcast state managers against a real podcast service whose feeds come from a loopback
 * server and whose rows sit in a test database. The fixture registers that service and a
 * load-counting download index, then opens a scope from which the tests watch, read or listen to
 * managers. A test changes data through a manager, the index or the DAO and checks the states that
 * follow. Watch handles decide how long auto-disposed managers live, so where a handle is declared
 * is part of what is tested. The last test calls the episode source directly, without the scope.
 */
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_feeds_with_downloads_manager.h"
#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/manager/podcast_updates_only_manager.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/podcast_fixture.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/podcast_episode_source.h"
#include "support/wait.h"

#include <QFile>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Stands in for a feed's manager of a later feature, declared under its agreed name: its
// value counts its builds.
class PodcastStateStandIn : public AsyncManager<int> {
public:
    explicit PodcastStateStandIn(const QString&) {}

protected:
    // The increment comes first, so the first build gives 1 and a rebuild of the same object gives
    // 2. A newly created object would start at 1 again.
    QCoro::Task<int> build(Ref&) override { co_return ++builds_; }

private:
    int builds_ = 0;
};

// The three families share one type and differ only in their names. Unsubscribing must rebuild
// this one and the genre one, so their names have to match what the subscription code drops by.
const Family<PodcastStateStandIn, QString> podcastStateStandInEpisodes{"episodesManagerProvider",
                                                                       Lifetime::autoDispose};
const Family<PodcastStateStandIn, QString> podcastStateStandInGenre{"podcastGenreManagerProvider",
                                                                    Lifetime::autoDispose};
// The control case: it has the same key type and lifetime, but its name must not be affected by
// unsubscribing.
const Family<PodcastStateStandIn, QString> podcastStateStandInOther{"otherFeedManagerProvider",
                                                                    Lifetime::autoDispose};

// The downloads' loading as the application does it, over the test's folder; counts loads.
class PodcastStateDownloadIndex : public DownloadIndex {
public:
    PodcastStateDownloadIndex(std::shared_ptr<PodcastService> service, QString folder)
        : service_(std::move(service)), folder_(std::move(folder)) {}
    // Counted before the failure check, so a failed attempt is a load too.
    int loads = 0;
    bool failing = false;

    QCoro::Task<void> loadDownloads() override {
        ++loads;
        // Thrown inside a coroutine, so it reaches the caller when the task is awaited, not at the
        // call.
        if (failing) throw std::runtime_error("the downloads cannot be read");
        // The local copy lives in the coroutine frame and keeps the service alive while the load
        // is suspended.
        auto service = service_;
        auto loading = service->loadDownloads(folder_, {});
        co_await std::move(loading);
    }
    QCoro::Task<void> addDownload(QString feedUrl, QString filePath, QString url) override {
        auto service = service_;
        auto adding = service->addDownload(std::move(feedUrl), std::move(filePath), std::move(url));
        co_await std::move(adding);
    }
    QCoro::Task<void> removeDownload(QString feedUrl, QString url) override {
        auto service = service_;
        auto removing = service->removeDownload(std::move(feedUrl), std::move(url));
        co_await std::move(removing);
    }
    QCoro::Task<void> removeAllDownloads() override { co_return; }
    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override {
        return service_->getDownloadPath(audio);
    }

private:
    std::shared_ptr<PodcastService> service_;
    QString folder_;
};

// The podcast service over a loopback feed server, in a registry of the test's own, and a
// scope over it.
class PodcastStateManagersTest : public ::testing::Test {
protected:
    // Declared first because the initializers of the folder and the index below use it; it is also
    // destroyed last.
    PodcastFixture f;
    QString folder = f.dir.filePath(u"downloads"_s);
    std::shared_ptr<PodcastStateDownloadIndex> index =
        std::make_shared<PodcastStateDownloadIndex>(f.service, folder);
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(folder));
        services.registerInstance(f.service);
        // Registered under the base type, so a lookup of DownloadIndex gets this counting version.
        services.registerInstance<DownloadIndex>(index);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
        // Both addresses serve the same content, so only the URL tells the two feeds apart.
        f.server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()));
        f.server.on("GET", u"/other.xml"_s, LoopbackResponse::xml(threeItemFeed()));
    }
    void TearDown() override {
        // The scope goes before the registry it was built over. Handles held by a test body are
        // already gone by now.
        scope.reset();
        services.reset();
    }

    // Stores the feed (unsubscribed), as opening its page does.
    void store(const QString& feedUrl) { awaitSync(f.service->findEpisodes(feedUrl, false)); }

    // Puts a one-byte file on disk and returns its path, since a download record counts only if
    // its file exists. The file is closed on return.
    QString file(const QString& name) {
        const QString path = QDir(folder).filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        return path;
    }

    // Makes reads of the table fail without losing its rows, and undoes it when called with the
    // names swapped. The names go into the SQL unquoted, so they must be plain identifiers.
    void renamePodcastTable(const QString& from, const QString& to) {
        awaitSync(f.database->run([from, to](SqlConnection& c) {
            c.execute(u"ALTER TABLE "_s + from + u" RENAME TO "_s + to, {});
        }));
    }
};

TEST_F(PodcastStateManagersTest, UnsubscribingDropsTheFeedsManagersSoTheyLoadAfresh) {
    const QString feed = f.feedUrl();
    const QString other = f.feedUrl(u"/other.xml"_s);
    store(feed);
    store(other);
    auto subscribed = scope->watch(subscribedPodcastsManagerProvider);
    // Both feeds are stored but not subscribed, so the set starts empty.
    EXPECT_TRUE(awaitSync(scope->future(subscribedPodcastsManagerProvider)).isEmpty());

    // The podcast page of `feed` is open, and one of `other`.
    auto info = scope->watch(podcastShortInfoManagerProvider(feed));
    // The handles keep these auto-disposed managers alive, so the build counts below belong to the
    // same objects throughout.
    auto episodes = scope->watch(podcastStateStandInEpisodes(feed));
    auto genre = scope->watch(podcastStateStandInGenre(feed));
    auto unrelated = scope->watch(podcastStateStandInOther(feed));
    auto otherEpisodes = scope->watch(podcastStateStandInEpisodes(other));
    // The value is itself optional: it holds the show while the podcast is stored, and is loaded
    // but empty once its rows are gone.
    const auto shown = awaitSync(scope->future(podcastShortInfoManagerProvider(feed)));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->name, u"Show"_s);
    for (const auto* family :
         {&podcastStateStandInEpisodes, &podcastStateStandInGenre, &podcastStateStandInOther})
        EXPECT_EQ(awaitSync(scope->future((*family)(feed))), 1);

    // Subscribing drops nothing.
    awaitSync(subscribed->togglePodcastSubscription(feed));
    awaitSync(subscribed->togglePodcastSubscription(other));
    EXPECT_EQ(subscribed->state().requireValue(), (OrderedStringSet{feed, other}));
    // Gives a wrongly queued rebuild time to run; without it the count of 1 could be checked too
    // early.
    settle();
    EXPECT_EQ(episodes->state().requireValue(), 1);

    // Listening starts after both subscriptions, so only the unsubscribing below is recorded.
    QList<AsyncValue<OrderedStringSet>::Kind> kinds;
    auto listening = scope->listen(
        subscribedPodcastsManagerProvider,
        [&kinds](const AsyncValue<OrderedStringSet>*, const AsyncValue<OrderedStringSet>& next) {
            kinds.append(next.kind());
        });
    awaitSync(subscribed->togglePodcastSubscription(feed));
    // The set is replaced without a loading state.
    EXPECT_EQ(kinds, QList{AsyncValue<OrderedStringSet>::Kind::data});
    EXPECT_EQ(subscribed->state().requireValue(), OrderedStringSet{other});
    // The open page's managers load again: the podcast's rows are gone.
    EXPECT_TRUE(waitUntil([&] { return info->state().isData() && !*info->valueOrNull(); }));
    // The count goes from 1 to 2, which shows a second build of the same object.
    EXPECT_TRUE(waitUntil([&] { return episodes->state().requireValue() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return genre->state().requireValue() == 2; }));
    // Other families and other feeds keep theirs.
    EXPECT_EQ(unrelated->state().requireValue(), 1);
    // Same family as a rebuilt manager but another key, so the drop is limited to the one feed.
    EXPECT_EQ(otherEpisodes->state().requireValue(), 1);
}

TEST_F(PodcastStateManagersTest, AFailedReadOfTheSubscriptionsIsTheErrorStateAndRefreshRecovers) {
    store(f.feedUrl());
    awaitSync(f.dao->setPodcastSubscription(f.feedUrl(), true));
    // Renamed before the manager is first watched, so its very first read fails.
    renamePodcastTable(u"podcast_table"_s, u"podcast_table_away"_s);
    auto subscribed = scope->watch(subscribedPodcastsManagerProvider);
    // Waits for loading to end, not for a value, since none comes.
    ASSERT_TRUE(waitUntil([&] { return !subscribed->state().isLoading(); }));
    EXPECT_TRUE(subscribed->state().hasError());

    // The rows survive the renaming, so the subscription made above is there for the refresh to
    // find.
    renamePodcastTable(u"podcast_table_away"_s, u"podcast_table"_s);
    QList<AsyncValue<OrderedStringSet>::Kind> kinds;
    auto listening = scope->listen(
        subscribedPodcastsManagerProvider,
        [&kinds](const AsyncValue<OrderedStringSet>*, const AsyncValue<OrderedStringSet>& next) {
            kinds.append(next.kind());
        });
    awaitSync(subscribed->refresh());
    // A refresh passes through loading, unlike a toggle, which goes straight to the new data.
    EXPECT_EQ(kinds, (QList{AsyncValue<OrderedStringSet>::Kind::loading,
                            AsyncValue<OrderedStringSet>::Kind::data}));
    EXPECT_EQ(subscribed->state().requireValue(), OrderedStringSet{f.feedUrl()});
}

TEST_F(PodcastStateManagersTest, TheFiltersStartOffAndToggleBack) {
    auto& downloadsOnly = scope->read(podcastDownloadsOnlyManagerProvider);
    auto& updatesOnly = scope->read(podcastUpdatesOnlyManagerProvider);
    EXPECT_FALSE(downloadsOnly.state());
    EXPECT_FALSE(updatesOnly.state());
    // The returned value is the new state: off to on here, then on to off.
    EXPECT_TRUE(downloadsOnly.toggle());
    EXPECT_FALSE(downloadsOnly.toggle());
    EXPECT_FALSE(downloadsOnly.state());
    // Left on because a rebuilt manager would start off, so a lost state would show below.
    updatesOnly.set(true);
    // Kept while nothing watches them.
    settle();
    EXPECT_TRUE(scope->read(podcastUpdatesOnlyManagerProvider).state());
    EXPECT_FALSE(scope->read(podcastDownloadsOnlyManagerProvider).state());
}

TEST_F(PodcastStateManagersTest, FeedsWithDownloadsLoadTheDownloadsFirstThenFollowThem) {
    const QString feed = f.feedUrl();
    const QString other = f.feedUrl(u"/other.xml"_s);
    // Written through the DAO before anything is loaded, so the service learns of these records
    // only from the load.
    awaitSync(f.dao->addDownload(feed, file(u"1.mp3"_s), u"https://media.test/1.mp3"_s));
    // A record whose file is gone does not count.
    awaitSync(f.dao->addDownload(other, QDir(folder).filePath(u"gone.mp3"_s),
                                 u"https://media.test/g.mp3"_s));

    {
        // The block ends this handle's life, which lets the manager be disposed afterwards.
        auto feeds = scope->watch(podcastFeedsWithDownloadsManagerProvider);
        EXPECT_EQ(awaitSync(scope->future(podcastFeedsWithDownloadsManagerProvider)),
                  OrderedStringSet{feed});
        EXPECT_EQ(index->loads, 1);

        // Goes through the index so that the service's loaded set changes. The state is checked
        // straight after, so the manager must have followed by the time the call completes.
        awaitSync(index->addDownload(other, file(u"2.mp3"_s), u"https://media.test/2.mp3"_s));
        EXPECT_EQ(feeds->state().requireValue(), (OrderedStringSet{feed, other}));
        // This was the feed's only download, so the feed leaves the set.
        awaitSync(index->removeDownload(feed, u"https://media.test/1.mp3"_s));
        EXPECT_EQ(feeds->state().requireValue(), OrderedStringSet{other});
    }
    settle();
    EXPECT_FALSE(scope->contains(podcastFeedsWithDownloadsManagerProvider));

    // Built again with the set known: read, not loaded.
    auto again = scope->watch(podcastFeedsWithDownloadsManagerProvider);
    EXPECT_EQ(awaitSync(scope->future(podcastFeedsWithDownloadsManagerProvider)),
              OrderedStringSet{other});
    // Still 1: the service outlives the disposed manager and kept the downloads it had loaded.
    EXPECT_EQ(index->loads, 1);
}

TEST_F(PodcastStateManagersTest, AFailedLoadOfTheDownloadsIsTheErrorState) {
    // Set before watching, because building the manager is what starts the load.
    index->failing = true;
    auto feeds = scope->watch(podcastFeedsWithDownloadsManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return !feeds->state().isLoading(); }));
    EXPECT_TRUE(feeds->state().hasError());
}

TEST_F(PodcastStateManagersTest, PlayAnywhereFindsStoredEpisodesWithoutTheNetworkElseLoadsTheFeed) {
    PodcastEpisodeSource source(f.service);
    // Never stored: from the feed, which is stored on the way.
    const QList<Audio> loaded = awaitSync(source.findEpisodes(f.feedUrl()));
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_EQ(f.server.requestCount(), 1);
    EXPECT_EQ(f.count(u"podcast_episode_table"_s), 2);

    // Resets the count, so the zero below covers the second call alone and shows that the episodes
    // came from the database.
    f.server.clearRequests();
    const QList<Audio> stored = awaitSync(source.findEpisodes(f.feedUrl()));
    EXPECT_EQ(f.server.requestCount(), 0);
    // The stored episodes must equal the freshly loaded ones, in the same order.
    EXPECT_EQ(stored, loaded);
}

}  // namespace
