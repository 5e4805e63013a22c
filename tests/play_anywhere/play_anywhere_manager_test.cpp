/*
 * Runs the real manager and player service over a fake engine, fake lookups and a hand-moved clock
 * to check what a press on a page's play button leads to. A press goes through the lookup for its
 * page type on to the queue and the engine, while the manager's state moves from loading to data
 * or an error. The tests read the outcome from that state, from the queue and from the calls the
 * engine recorded. The services sit in the process-wide registry, so the fixture fills it before
 * the scope is made and empties it after the scope is gone.
 */
#include "app/play_anywhere/play_anywhere_manager.h"
#include "app/play_anywhere/play_anywhere_bad_audios_exception.h"
#include "app/play_anywhere/play_audios_by_id_timeout_exception.h"
#include "extensions/format_exception.h"
#include "extensions/object_x.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "play_anywhere/fake_play_anywhere_sources.h"
#include "player/fake_player_engine.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "player/service/player_service.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using State = AsyncValue<std::optional<PlayAnywhereResult>>;

class PlayAnywhereTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto parts = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock);
        player = parts.service;
        awaitSync(player->init());
        parts.registerAll();
        ServiceRegistry::instance().registerInstance<PlayAnywhereSources>(sources);
        scope = std::make_unique<StateScope>();
        // The manager belongs to the scope; this plain pointer is valid until TearDown resets the
        // scope.
        manager = &scope->read(playAnywhereManagerProvider);
        album = {localAudio(u"one"_s, 42), localAudio(u"two"_s, 42), localAudio(u"three"_s, 42)};
        sources->albums.insert(42, album);
    }
    void TearDown() override {
        // The scope goes first, so the managers in it are destroyed while the services they were
        // built on are still registered.
        scope.reset();
        ServiceRegistry::instance().reset();
    }

    // Starts a request without waiting for it.
    void press(AudioPageType type, const QString& pageId) {
        // The task is detached because a held lookup would keep it from finishing; settle() then
        // brings the request as far as it can get, which is the held lookup or the end.
        detachLogged(manager->play({type, pageId}), u"test"_s);
        settle();
    }
    // Use this only with sources->hold off: a held lookup needs a release() or a clock step, and
    // the test cannot make either while it waits here.
    void pressAndWait(AudioPageType type, const QString& pageId) {
        awaitSync(manager->play({type, pageId}));
        settle();
    }
    // Reads the error out of the state, so check hasError() before calling it. The English scope
    // in l10n fixes the language of the expected texts.
    QString errorMessage() const {
        return ObjectX::localizedErrorMessage(manager->state().error(), AppLocalizations::of());
    }
    bool playing() { return scope->read(playPauseManagerProvider).state(); }
    QString queueName() { return scope->read(queueManagerProvider).state().name(); }

    LocalizationScope l10n{QStringList{u"en"_s}};
    ManualClock clock;
    // Declared after the clock it refers to, so it is also destroyed before it.
    Registered<Clock> clockRegistration{clock};
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<PlayerService> player;
    std::shared_ptr<FakePlayAnywhereSources> sources = std::make_shared<FakePlayAnywhereSources>();
    std::unique_ptr<StateScope> scope;
    PlayAnywhereManager* manager = nullptr;
    QList<Audio> album;
};

// Before the first press the state is data holding an empty optional, which lets a view tell
// "nothing asked yet" from loading and from an error.
TEST_F(PlayAnywhereTest, StartsWithDataWithoutAResult) {
    EXPECT_TRUE(manager->state().isData());
    EXPECT_FALSE(manager->state().requireValue().has_value());
    EXPECT_FALSE(manager->pendingParam());
}

TEST_F(PlayAnywhereTest, AnAlbumPlaysAsTheQueueOfItsIdThenPausesAndResumes) {
    pressAndWait(AudioPageType::album, u"42"_s);
    EXPECT_EQ(queueName(), u"42"_s);
    EXPECT_EQ(scope->read(queueManagerProvider).state().audios(), album);
    EXPECT_EQ(engine->opened, QStringList{u"file:///music/one.mp3"_s});
    ASSERT_TRUE(manager->state().isData());
    const auto& result = *manager->state().requireValue();
    EXPECT_EQ(result.audios(), album);
    EXPECT_EQ(result.param(), (PlayAnywhereParam{AudioPageType::album, u"42"_s}));
    EXPECT_FALSE(manager->pendingParam());

    // The fake engine only records play and pause, so the test sends the playing event itself.
    // With the player seen as playing this page, the next press pauses.
    Q_EMIT engine->playingChanged(true);
    settle();
    ASSERT_TRUE(playing());
    pressAndWait(AudioPageType::album, u"42"_s);
    EXPECT_EQ(engine->calls.count(u"pause"_s), 1);

    Q_EMIT engine->playingChanged(false);
    settle();
    pressAndWait(AudioPageType::album, u"42"_s);
    EXPECT_EQ(engine->calls.count(u"playOrPause"_s), 1);  // the resume
    EXPECT_EQ(engine->opened.size(), 1);                  // never started over
}

// A stop empties the player's queue without a queue event: the page's button plays it again
// instead of resuming nothing.
TEST_F(PlayAnywhereTest, AfterAStopThePageStartsAgain) {
    pressAndWait(AudioPageType::album, u"42"_s);
    awaitSync(player->stop());
    settle();
    // Cleared so that the list below can only hold what the second press opened; without this the
    // first open would hide a missing restart.
    engine->opened.clear();
    pressAndWait(AudioPageType::album, u"42"_s);
    EXPECT_EQ(engine->opened, QStringList{u"file:///music/one.mp3"_s});
    EXPECT_EQ(player->queue().name(), u"42"_s);
}

TEST_F(PlayAnywhereTest, EachPageTypeAsksItsOwnLookup) {
    const Audio station = stationAudio(u"s1"_s);
    const QList<Audio> mix{localAudio(u"m"_s)};
    sources->playlists.insert(u"Mix"_s, mix);
    sources->liked = {localAudio(u"liked"_s)};
    sources->artists.insert(u"Ana"_s, {localAudio(u"a1"_s)});
    sources->stations.insert(u"s1"_s, station);
    sources->feeds.insert(u"https://feed.test/rss"_s, {episodeAudio(u"e1"_s)});
    struct Case {
        AudioPageType type;
        QString pageId;
        QString call;
        QString firstTitle;
    };
    // Each page id also has to become the queue's name. The ids all differ, so each case starts a
    // new queue instead of pausing or resuming the one before it.
    const QList<Case> cases{
        {AudioPageType::playlist, u"Mix"_s, u"playlist:Mix"_s, u"m"_s},
        {AudioPageType::likedAudio, u"likedAudios"_s, u"liked"_s, u"liked"_s},
        {AudioPageType::album, u"42"_s, u"album:42"_s, u"one"_s},
        {AudioPageType::artist, u"Ana"_s, u"artist:Ana"_s, u"a1"_s},
        {AudioPageType::radio, u"s1"_s, u"station:s1"_s, u"s1"_s},
        {AudioPageType::podcast, u"https://feed.test/rss"_s, u"feed:https://feed.test/rss"_s,
         u"e1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageId.toStdString());
        // Calls are cleared for each case, so the comparison below proves that exactly one lookup
        // ran and that it was the right kind.
        sources->calls.clear();
        pressAndWait(c.type, c.pageId);
        EXPECT_EQ(sources->calls, QStringList{c.call});
        ASSERT_TRUE(manager->state().isData());
        EXPECT_EQ(queueName(), c.pageId);
        EXPECT_EQ(manager->state().requireValue()->audios().first().title(), c.firstTitle);
    }
}

TEST_F(PlayAnywhereTest, APageWithNothingToPlayEndsInItsOwnMessage) {
    sources->playlists.insert(u"Empty"_s, {});
    struct Case {
        AudioPageType type;
        QString pageId;
        QStringList calls;
        QString message;
    };
    // "Empty" is a stored playlist without titles and "Gone" is not stored at all; the fake
    // answers them differently, yet both must end in the same message. The last two types have no
    // lookup of their own, so their expected call lists are empty.
    const QList<Case> cases{
        {AudioPageType::playlist, u"Empty"_s, {u"playlist:Empty"_s}, u"This playlist is empty."_s},
        {AudioPageType::playlist, u"Gone"_s, {u"playlist:Gone"_s}, u"This playlist is empty."_s},
        {AudioPageType::album,
         u"7"_s,
         {u"album:7"_s},
         u"This album does not exist or you have removed the external playlist (M3U/PLS file) "
         u"where it has "
         u"been loaded from."_s},
        {AudioPageType::artist, u"Nobody"_s, {u"artist:Nobody"_s}, u"Nothing found"_s},
        {AudioPageType::likedAudio, u"likedAudios"_s, {u"liked"_s}, u"Nothing found"_s},
        {AudioPageType::radio,
         u"nope"_s,
         {u"station:nope"_s},
         u"This station does not exist or it has been removed from the radiobrowser server."_s},
        {AudioPageType::podcast,
         u"https://x.test"_s,
         {u"feed:https://x.test"_s},
         u"Sorry, no podcast was found with this search query."_s},
        {AudioPageType::allTitlesView, u"localAudio"_s, {}, u"Nothing found"_s},
        {AudioPageType::none, u"x"_s, {}, u"Nothing found"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageId.toStdString());
        sources->calls.clear();
        pressAndWait(c.type, c.pageId);
        EXPECT_EQ(sources->calls, c.calls);
        ASSERT_TRUE(manager->state().hasError());
        EXPECT_EQ(errorMessage(), c.message);
        // The state keeps the error as an exception_ptr, so it is rethrown to reach the typed
        // exception. Its result must carry the parameter that was asked for along with an empty
        // list.
        try {
            std::rethrow_exception(manager->state().error());
        } catch (const PlayAnywhereBadAudiosException& e) {
            EXPECT_TRUE(e.result().audios().isEmpty());
            EXPECT_EQ(e.result().param(), (PlayAnywhereParam{c.type, c.pageId}));
        } catch (...) {
            ADD_FAILURE() << "not a PlayAnywhereBadAudiosException";
        }
        EXPECT_FALSE(manager->pendingParam());
    }
    // Checked once after the loop, so it covers every case: a page without audios must not reach
    // the engine.
    EXPECT_TRUE(engine->opened.isEmpty());
}

TEST_F(PlayAnywhereTest, TheBadAudiosTextNamesThePageAndItsType) {
    pressAndWait(AudioPageType::album, u"7"_s);
    EXPECT_EQ(manager->state().errorText(),
              u"PlayAnywhereBadAudiosException: No audios found for pageId: 7 and audioPageType: "
              u"AudioPageType.album"_s);
}

TEST_F(PlayAnywhereTest, AnAlbumIdThatIsNoDecimalNumberFailsWithoutALookup) {
    // QString's own number parsing would accept "+5" and " 5", so these two show that the
    // manager's check is stricter. The last id has 20 digits and exceeds the largest qint64,
    // 9223372036854775807, so a check for digits alone would not be enough.
    for (const QString& id :
         {u"abc"_s, u""_s, u"+5"_s, u" 5"_s, u"4 2"_s, u"99999999999999999999"_s}) {
        SCOPED_TRACE(id.toStdString());
        pressAndWait(AudioPageType::album, id);
        ASSERT_TRUE(manager->state().hasError());
        EXPECT_THROW(std::rethrow_exception(manager->state().error()), FormatException);
    }
    // The id has to be refused before the lookup, since the fake records a call as soon as it is
    // asked.
    EXPECT_TRUE(sources->calls.isEmpty());
}

TEST_F(PlayAnywhereTest, ALookupThatOutlastsTheTimeOutFailsAndItsLateAnswerStartsNothing) {
    sources->hold = true;
    press(AudioPageType::album, u"42"_s);
    EXPECT_TRUE(manager->state().isLoading());
    EXPECT_EQ(manager->pendingParam(), (PlayAnywhereParam{AudioPageType::album, u"42"_s}));

    // The limit is ten seconds to the millisecond: at 9999 ms the state still loads, and one more
    // millisecond turns it into the error.
    clock.advance(9999ms);
    settle();
    EXPECT_TRUE(manager->state().isLoading());
    clock.advance(1ms);
    settle();
    ASSERT_TRUE(manager->state().hasError());
    EXPECT_EQ(errorMessage(), u"PlayAudiosByIdTimeoutException: 42"_s);
    EXPECT_THROW(std::rethrow_exception(manager->state().error()), PlayAudiosByIdTimeoutException);
    EXPECT_FALSE(manager->pendingParam());

    // The time-out does not remove the held lookup, so release() still finds it and returns true.
    // Its answer holds three playable titles, which makes the unopened engine a real check that
    // late answers are dropped.
    ASSERT_TRUE(sources->release());
    settle();
    EXPECT_TRUE(engine->opened.isEmpty());
    EXPECT_EQ(queueName(), u""_s);
    EXPECT_TRUE(manager->state().hasError());
}

TEST_F(PlayAnywhereTest, AnOlderSlowRequestDoesNotOverrideANewerOne) {
    sources->playlists.insert(u"Mix"_s, {localAudio(u"m"_s)});
    sources->hold = true;
    press(AudioPageType::album, u"42"_s);
    // The album's lookup stays held, because the fake looks at this flag only when a lookup
    // begins. The playlist's lookup passes straight through and finishes first.
    sources->hold = false;
    pressAndWait(AudioPageType::playlist, u"Mix"_s);
    EXPECT_EQ(queueName(), u"Mix"_s);

    ASSERT_TRUE(sources->release());  // the album's answer arrives last
    settle();
    EXPECT_EQ(queueName(), u"Mix"_s);
    // One location in the list proves that the album was not opened even briefly; the queue's name
    // alone would show only the final state.
    EXPECT_EQ(engine->opened, QStringList{u"file:///music/m.mp3"_s});
    ASSERT_TRUE(manager->state().isData());
    EXPECT_EQ(manager->state().requireValue()->param().pageId, u"Mix"_s);
    EXPECT_FALSE(manager->pendingParam());
}

TEST_F(PlayAnywhereTest, AnOlderRequestThatAnswersFirstWaitsForTheNewest) {
    sources->playlists.insert(u"Mix"_s, {localAudio(u"m"_s)});
    sources->hold = true;
    press(AudioPageType::album, u"42"_s);
    // Counting begins after the album's press has settled, so the single notification belongs to
    // the second press.
    int notified = 0;
    auto watch = scope->watch(playAnywhereManagerProvider, [&] { ++notified; });
    // Both lookups now wait in the order of the presses, so the first release() below answers the
    // album and the second the playlist.
    press(AudioPageType::playlist, u"Mix"_s);
    EXPECT_EQ(notified, 1);  // a new request is heard while the state stays loading
    EXPECT_EQ(manager->pendingParam()->pageId, u"Mix"_s);

    ASSERT_TRUE(sources->release());  // the album answers first: dropped
    settle();
    EXPECT_TRUE(engine->opened.isEmpty());
    // Dropping the older answer must not end the loading state either, since the newest request is
    // still open.
    EXPECT_TRUE(manager->state().isLoading());
    EXPECT_EQ(manager->pendingParam()->pageId, u"Mix"_s);

    ASSERT_TRUE(sources->release());
    settle();
    EXPECT_EQ(queueName(), u"Mix"_s);
    EXPECT_TRUE(manager->state().isData());
    EXPECT_FALSE(manager->pendingParam());

    clock.advance(20s);  // neither time-out fires afterwards
    settle();
    EXPECT_TRUE(manager->state().isData());
}

TEST_F(PlayAnywhereTest, TwoRequestsForTheSamePageGiveTwoDifferentResults) {
    std::vector<State> seen;
    auto subscription =
        scope->listen(playAnywhereManagerProvider,
                      [&](const State*, const State& next) { seen.push_back(next); });
    pressAndWait(AudioPageType::album, u"42"_s);
    // With the page playing, the second press pauses it rather than opening it again, and it must
    // still pass through loading and end in a result.
    Q_EMIT engine->playingChanged(true);
    settle();
    pressAndWait(AudioPageType::album, u"42"_s);
    // An assert, because the lines below index into the list. Four entries also mean that
    // subscribing does not deliver the present state.
    ASSERT_EQ(seen.size(), 4u);  // loading, data, loading, data
    EXPECT_TRUE(seen[1].isData());
    EXPECT_TRUE(seen[3].isData());
    // Both results have the same page and the same titles, yet must compare unequal. If they were
    // equal, a listener comparing results could not tell that a second request had ended.
    EXPECT_FALSE(*seen[1].requireValue() == *seen[3].requireValue());
}

TEST_F(PlayAnywhereTest, AFailingLookupEndsInItsError) {
    class Failing : public FakePlayAnywhereSources {
        QCoro::Task<QList<Audio>> findEpisodes(QString) override {
            throw std::runtime_error("feed host lookup failed");
            // Not reached, but it makes the function a coroutine, so the exception travels in the
            // returned task and appears when that is awaited. Without it the throw would leave the
            // call itself.
            co_return QList<Audio>{};
        }
    };
    // The manager already exists here, so the test relies on it fetching its sources for each
    // request and not keeping those from SetUp.
    ServiceRegistry::instance().registerInstance<PlayAnywhereSources>(std::make_shared<Failing>());
    pressAndWait(AudioPageType::podcast, u"https://feed.test"_s);
    ASSERT_TRUE(manager->state().hasError());
    EXPECT_EQ(manager->state().errorText(), u"feed host lookup failed"_s);
}

}  // namespace
