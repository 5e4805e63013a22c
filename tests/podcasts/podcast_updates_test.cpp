/*
 * Runs podcast checks, mark removals and clean-ups against feeds on a loopback server and compares
 * what reaches the manager's state, the listener and the database. Each test first stores its
 * feeds, then changes what the server answers, then runs a command and waits for it. That order
 * matters, because storing a feed installs an answer for its path and loads it at once. The
 * fixture's listener appends to two lists across the runs of a test, so a test that runs twice
 * clears a list or counts on from the first run.
 */
#include "common/persistence/tables.h"
#include "l10n/app_localizations_en.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/data/podcast_update_failures_exception.h"
#include "podcasts/manager/podcast_clean_manager.h"
#include "podcasts/manager/podcast_short_info_manager.h"
#include "podcasts/manager/podcast_updated_feeds_manager.h"
#include "podcasts/manager/podcast_updates_manager.h"
#include "podcasts/podcast_fixture.h"
#include "support/log_capture.h"
#include "support/wait.h"

#include <algorithm>

#include <QDateTime>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A feed named `title` whose items are the given episode URLs, newest first.
QByteArray updatesFeed(const QString& title, const QStringList& episodeUrls) {
    // Item i is titled E<i> and dated the 20th less i days, so the first address is the newest:
    // two addresses give 20 and 19 March. The day stays valid for up to twenty episodes. The
    // addresses must hold no percent escapes, because the chained arg calls would take the start
    // of one such as %2F for a place marker.
    QString items;
    for (qsizetype i = 0; i < episodeUrls.size(); ++i)
        items +=
            uR"(<item><title>E%1</title><enclosure url="%2" type="audio/mpeg" length="1"/>
<pubDate>Tue, %3 Mar 2024 09:00:00 GMT</pubDate></item>)"_s.arg(i)
                .arg(episodeUrls.at(i))
                .arg(20 - i);
    // Title and items go in with one arg call, which fills both markers at once, so a percent sign
    // in either is not expanded again.
    return (uR"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel>
<title>%1</title>%2</channel></rss>)"_s.arg(title, items))
        .toUtf8();
}

// An audio without an address becomes an empty string, so the list keeps its length and a missing
// address shows up in a comparison.
QStringList updatesUrlsOf(const QList<Audio>& audios) {
    QStringList urls;
    for (const Audio& a : audios) urls << a.url().value_or(QString());
    return urls;
}

// Ends of runs, as a listener of the manager sees them.
struct UpdatesRunEnd {
    // Taken from the capsule the state remembers, which tells a check from a removal when several
    // runs follow each other.
    PodcastUpdateType type;
    // By feed address, with the episodes reduced to their addresses so that expected values can be
    // written as literals.
    QMap<QString, QStringList> updates;
    // True when the state held an exception at the end; updates can be filled at the same time.
    bool failed;
};

// Attaches the listener before a test stores or runs anything, so that no run goes unrecorded.
class PodcastUpdatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceRegistry::instance().registerInstance<PodcastService>(f.service);
        // Turns the stream of states into the two lists the tests compare. It captures this, so it
        // may write to the fixture's members whenever the manager changes state.
        scope.listen(podcastUpdatesManagerProvider, &owner,
                     [this](const PodcastUpdatesState* previous, const PodcastUpdatesState& next) {
                         // Taken from running states alone: the closing 1.0 in the tests must be
                         // reported while the run still counts as running.
                         if (next.isRunning) progress << next.progress;
                         // A run ends where a running state is followed by one that is not. A
                         // first call without a previous state, and changes between idle states,
                         // are not ends.
                         if (!previous || !previous->isRunning || next.isRunning) return;
                         QMap<QString, QStringList> urls;
                         for (auto it = next.updates.cbegin(); it != next.updates.cend(); ++it)
                             urls.insert(it.key(), updatesUrlsOf(it.value()));
                         // The capsule is dereferenced unchecked, so a run has to set it before it
                         // ends.
                         ends.push_back({next.lastCapsule->type, urls, bool(next.error)});
                     });
    }
    // The registry is one instance for the whole process; without the reset the next test would
    // find this test's service.
    void TearDown() override { ServiceRegistry::instance().reset(); }

    // Stores the feed with these episodes, subscribed or not.
    QString store(const QString& path, const QString& title, const QStringList& episodes,
                  bool subscribed = true) {
        // The answer stays in place after loading. Tests replace it with a further on() for the
        // same path, which is how a feed gains an episode.
        f.server.on("GET", path, LoopbackResponse::xml(updatesFeed(title, episodes)));
        const QString url = f.feedUrl(path);
        // Awaited so that these episodes are known before the caller changes the feed; a later
        // check then finds just the additions new.
        awaitSync(f.service->findEpisodes(url, false));
        // An unsubscribed feed is stored all the same, which is the case the clean-up tests need.
        if (subscribed) awaitSync(f.dao->setPodcastSubscription(url, true));
        return url;
    }
    PodcastUpdatesManager& manager() { return scope.read(podcastUpdatesManagerProvider); }
    const PodcastUpdatesState& state() { return manager().state(); }

    // Members are destroyed from the last to the first, so the scope goes before the fixture that
    // holds the service and the database.
    PodcastFixture f;
    StateScope scope;
    QObject owner;
    QList<double> progress;
    std::vector<UpdatesRunEnd> ends;
};

// Of four subscribed feeds, a and d gain an episode, b answers 404 and c stays as it was, so one
// run covers success, failure and no news.
TEST_F(PodcastUpdatesTest, AFailingFeedIsListedAndTheOthersAreStillChecked) {
    const QString a = store(u"/a.xml"_s, u"A show"_s, {u"https://m.test/a1.mp3"_s});
    const QString b = store(u"/b.xml"_s, u"B show"_s, {u"https://m.test/b1.mp3"_s});
    const QString c = store(u"/c.xml"_s, u"C show"_s, {u"https://m.test/c1.mp3"_s});
    const QString d = store(u"/d.xml"_s, u"D show"_s, {u"https://m.test/d1.mp3"_s});
    const QDateTime old(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC);
    // Back-dated so that the comparisons after the run can tell a time that was renewed (c) from
    // one left alone (b).
    for (const QString& feed : {b, c}) awaitSync(f.dao->addPodcastLastUpdated(feed, old));
    // Loads the set once while it is empty. The later read has to show marks made since then, not
    // a first load.
    EXPECT_TRUE(awaitSync(scope.future(podcastUpdatedFeedsManagerProvider)).isEmpty());

    f.server.on("GET", u"/a.xml"_s,
                LoopbackResponse::xml(updatesFeed(
                    u"A show"_s, {u"https://m.test/a2.mp3"_s, u"https://m.test/a1.mp3"_s})));
    f.server.on("GET", u"/b.xml"_s, LoopbackResponse::withStatus(404));
    f.server.on("GET", u"/d.xml"_s,
                LoopbackResponse::xml(updatesFeed(
                    u"D show"_s, {u"https://m.test/d2.mp3"_s, u"https://m.test/d1.mp3"_s})));
    // The empty list stands for every subscription, by name.
    awaitSync(manager().run({PodcastUpdateType::update, {}}));

    // Four feeds give steps of a quarter, and the failing one counts as a step too. Quarters are
    // exact in binary, so comparing doubles for equality holds.
    EXPECT_EQ(progress, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_FALSE(state().isRunning);
    EXPECT_EQ(state().progress, 1.0);
    ASSERT_EQ(ends.size(), 1u);
    // b is absent because it failed and c because it had nothing new; neither is listed with an
    // empty value.
    EXPECT_EQ(ends[0].updates, (QMap<QString, QStringList>{{a, {u"https://m.test/a2.mp3"_s}},
                                                           {d, {u"https://m.test/d2.mp3"_s}}}));
    ASSERT_TRUE(state().error);
    try {
        // An exception_ptr can be inspected only by throwing it again, hence the catch clauses for
        // the expected type and for anything else.
        std::rethrow_exception(state().error);
    } catch (const PodcastUpdateFailuresException& e) {
        ASSERT_EQ(e.failures().size(), 1);
        EXPECT_EQ(e.failures().first().feedUrl, b);
        const AppLocalizationsEn en;
        // Failures are numbered from 1 and named by the stored title, since the failing feed
        // itself delivered none.
        EXPECT_EQ(e.localizedMessage(en), u"Checking for updates failed for:\n1. B show: "_s +
                                              en.podcastEpisodesNotFound());
    } catch (...) {
        ADD_FAILURE() << "not a PodcastUpdateFailuresException";
    }
    EXPECT_EQ(awaitSync(f.dao->getPodcastUpdates()), (OrderedStringSet{a, d}));
    EXPECT_EQ(awaitSync(scope.future(podcastUpdatedFeedsManagerProvider)),
              (OrderedStringSet{a, d}));
    // Only a feed that loaded counts as updated.
    EXPECT_EQ(awaitSync(f.dao->getPodcastData(b))->lastUpdated, old);
    EXPECT_GT(awaitSync(f.dao->getPodcastData(c))->lastUpdated, old);

    // A second check finds nothing new; the marks stay until removed.
    progress.clear();
    // a's feed still lists a2, but the first run stored it, so it is no longer new. Two feeds make
    // steps of a half.
    awaitSync(manager().run({PodcastUpdateType::update, {a, c}}));
    EXPECT_EQ(progress, (QList<double>{0.0, 0.5, 1.0}));
    EXPECT_TRUE(state().updates.isEmpty());
    EXPECT_FALSE(state().error);
    EXPECT_EQ(awaitSync(f.dao->getPodcastUpdates()), (OrderedStringSet{a, d}));

    // Opening a's page: every other marked feed, with no episodes.
    awaitSync(manager().run({PodcastUpdateType::remove, {a}}));
    EXPECT_EQ(state().updates, (QMap<QString, QList<Audio>>{{d, {}}}));
    EXPECT_EQ(awaitSync(scope.future(podcastUpdatedFeedsManagerProvider)), (OrderedStringSet{d}));
}

// Starts two checks and a removal without awaiting them, and shows by the order of the ends that
// they run one after another.
TEST_F(PodcastUpdatesTest, RunsWaitForARunningCheckWhichStillReportsItsEnd) {
    const QString a = store(u"/a.xml"_s, u"A show"_s, {u"https://m.test/a1.mp3"_s});
    f.server.on("GET", u"/a.xml"_s,
                LoopbackResponse::xml(updatesFeed(u"A show"_s, {u"https://m.test/a2.mp3"_s,
                                                                u"https://m.test/a1.mp3"_s}))
                    .after(300ms));
    // Forgets the request made while storing, so that the wait below is for the check's own
    // request.
    f.server.clearRequests();
    auto first = startFuture(manager().run({PodcastUpdateType::update, {a}}));
    // Once the server has the request the first check is under way, and the delayed answer keeps
    // it so while the next two are started.
    ASSERT_TRUE(f.server.waitForRequests(1));
    auto second = startFuture(manager().run({PodcastUpdateType::update, {a}}));
    auto removal = startFuture(manager().run({PodcastUpdateType::remove, {a}}));
    // Takes the futures by value, so they live in the coroutine's frame for as long as it is
    // suspended. Awaiting them in turn works whichever completes first.
    auto all = [](Future<void> x, Future<void> y, Future<void> z) -> QCoro::Task<void> {
        co_await x;
        co_await y;
        co_await z;
    };
    awaitSync(all(first, second, removal));

    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].type, PodcastUpdateType::update);
    EXPECT_EQ(ends[0].updates, (QMap<QString, QStringList>{{a, {u"https://m.test/a2.mp3"_s}}}));
    // The second check ran in full after the first: nothing new by then.
    EXPECT_EQ(ends[1].type, PodcastUpdateType::update);
    EXPECT_TRUE(ends[1].updates.isEmpty());
    // One request for each check: the second is not merged into the first, and the removal asks
    // for nothing.
    EXPECT_EQ(f.server.requestCount(), 2);
    EXPECT_EQ(ends[2].type, PodcastUpdateType::remove);
    EXPECT_TRUE(ends[2].updates.isEmpty());
    for (const auto& end : ends) EXPECT_FALSE(end.failed);
    // The first check marked a; the removal, coming last, took the mark away.
    EXPECT_TRUE(awaitSync(f.dao->getPodcastUpdates()).isEmpty());
}

TEST_F(PodcastUpdatesTest, WithoutSubscriptionsACheckFindsNothingAndEnds) {
    // A podcast that is stored but not subscribed shows that the subscription decides, not the
    // presence in the database.
    store(u"/a.xml"_s, u"A show"_s, {u"https://m.test/a1.mp3"_s}, false);
    f.server.clearRequests();
    awaitSync(manager().run({PodcastUpdateType::update, {}}));
    EXPECT_EQ(f.server.requestCount(), 0);
    EXPECT_TRUE(state().updates.isEmpty());
    EXPECT_EQ(state().progress, 1.0);
    EXPECT_FALSE(state().error);
    // The listener records an end only after a running state, so even a check without feeds starts
    // and ends properly, at progress 1.0.
    ASSERT_EQ(ends.size(), 1u);
}

TEST_F(PodcastUpdatesTest, CleanUpDeletesOnlyUnsubscribedPodcastsAndDropsTheirManagers) {
    const QString kept = store(u"/a.xml"_s, u"A show"_s, {u"https://m.test/a1.mp3"_s});
    const QString seen = store(u"/b.xml"_s, u"B show"_s, {u"https://m.test/b1.mp3"_s}, false);
    // Gives the unsubscribed podcast a row in the update table as well, so that the clean-up has
    // something to delete in three tables.
    awaitSync(f.dao->addPodcastUpdate(seen));
    // The page of the podcast that was only looked at is still open.
    auto info = scope.watch(podcastShortInfoManagerProvider(seen));
    // Loaded before the clean-up, so that finding it empty later is the clean-up's doing.
    ASSERT_TRUE(awaitSync(scope.future(podcastShortInfoManagerProvider(seen))).has_value());

    auto& cleaner = scope.read(podcastCleanManagerProvider);
    // No list at all means that nothing has been cleaned yet, as opposed to the empty list of a
    // clean-up that found nothing.
    EXPECT_EQ(cleaner.state(), PodcastCleanManager::State::data(std::nullopt));
    QList<bool> loading;
    scope.listen(
        podcastCleanManagerProvider, &owner,
        [&loading](const PodcastCleanManager::State*, const PodcastCleanManager::State& next) {
            loading << next.isLoading();
        });
    EXPECT_EQ(awaitSync(cleaner.clean(true)), QStringList{seen});
    EXPECT_EQ(loading, (QList<bool>{true, false}));
    EXPECT_EQ(cleaner.state(), PodcastCleanManager::State::data(QStringList{seen}));
    // Its short info loads afresh and finds the podcast gone.
    EXPECT_TRUE(waitUntil([&] { return info->state().isData() && !*info->valueOrNull(); }));
    // What remains is the subscribed podcast with its one episode.
    EXPECT_EQ(f.count(u"podcast_table"_s), 1);
    EXPECT_EQ(f.count(u"podcast_episode_table"_s), 1);
    EXPECT_EQ(f.count(u"podcast_update_table"_s), 0);
    EXPECT_TRUE(awaitSync(f.dao->isPodcastSubscribed(kept)));

    // Nothing left to clean: an empty set, not none, and no compacting of the file.
    {
        LogCapture log;
        EXPECT_TRUE(awaitSync(cleaner.clean(true)).isEmpty());
        const auto infos = log.messages(ReportType::info);
        // Counts one exact message and does not expect an empty log, since other information may
        // be logged meanwhile.
        EXPECT_EQ(std::count(infos.begin(), infos.end(), u"Reclaiming disk space..."_s), 0);
    }
    EXPECT_EQ(cleaner.state(), PodcastCleanManager::State::data(QStringList{}));

    // A failure answers nothing and becomes the state's error.
    awaitSync(
        f.database->run([](SqlConnection& c) { c.execute(u"DROP TABLE podcast_update_table"_s); }));
    // Stored once the table is gone, which gives the clean-up rows to delete before it meets the
    // missing table.
    store(u"/c.xml"_s, u"C show"_s, {u"https://m.test/c1.mp3"_s}, false);
    EXPECT_TRUE(awaitSync(cleaner.clean(false)).isEmpty());
    EXPECT_TRUE(cleaner.state().hasError());
    // One transaction: the episodes deleted before the failure are back.
    EXPECT_EQ(f.count(u"podcast_table"_s), 2);
    EXPECT_EQ(f.count(u"podcast_episode_table"_s), 2);
}

}  // namespace

namespace {

TEST_F(PodcastUpdatesTest, ASubscriptionMadeDuringTheCleanUpIsNeverLost) {
    const QString feed = store(u"/a.xml"_s, u"A show"_s, {u"https://m.test/a1.mp3"_s}, false);
    // Subscribed while the clean-up runs: either it came too late, or the podcast stays.
    auto cleaning = startFuture(f.dao->deleteUnsubscribedPodcastData());
    // The answer tells which came first: true means the podcast was still there to subscribe,
    // false that it had been deleted.
    const bool subscribed = awaitSync(f.dao->setPodcastSubscription(feed, true));
    auto waiting = [](Future<OrderedStringSet> future) -> QCoro::Task<OrderedStringSet> {
        co_return co_await future;
    };
    const OrderedStringSet cleaned = awaitSync(waiting(cleaning));
    // Either order is accepted as long as the three answers agree: with true the feed is
    // subscribed and missing from the cleaned set, with false it is in that set and not
    // subscribed.
    EXPECT_EQ(awaitSync(f.dao->isPodcastSubscribed(feed)), subscribed);
    EXPECT_EQ(cleaned.contains(feed), !subscribed);
}

}  // namespace
