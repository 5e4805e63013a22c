/*
 * Tests the managers that offer the player's state to the user interface, over a fake engine and
 * the in-memory saved state. A test watches a provider through the scope, acts on the manager, the
 * service or the engine, and then reads the watched state or counts its notifications. The fixture
 * restores a saved audio before the first watch, so managers start from a player that already has
 * values. Time moves only when a test advances the clock, and settle lets queued work finish.
 */
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/data/player_exceptions.h"
#include "player/fake_player_engine.h"
#include "player/fake_player_test.h"
#include "player/manager/audio_progress_manager.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/pause_timer_manager.h"
#include "player/manager/player_message_manager.h"
#include "player/manager/position_manager.h"
#include "player/manager/queue_manager.h"
#include "player/manager/volume_manager.h"
#include "player/player_fakes.h"
#include "player/player_test_audios.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class PlayerManagersTest : public FakePlayerTest {
protected:
    void SetUp() override {
        // The row has to be in place before startPlayer, since the restored title, position and
        // volume are expected as soon as a manager is built.
        dao->row =
            PlayerStateRecord{.audioJson = QString::fromUtf8(localAudio(u"restored"_s).toJson()),
                              .position = u"0:00:25.900000"_s,
                              .volume = u"40.0"_s};
        startPlayer(false);
    }
    void TearDown() override { stopPlayer(); }
};

TEST_F(PlayerManagersTest, AManagerBuiltAfterTheRestoreShowsThePresentValues) {
    auto audio = scope->watch(currentAudioManagerProvider);
    auto position = scope->watch(positionManagerProvider);
    auto volume = scope->watch(volumeManagerProvider);
    ASSERT_TRUE(audio.state().has_value());
    EXPECT_EQ(audio.state()->title(), u"restored"_s);
    // A Duration counts microseconds, so the saved 25.9 s reads as 25'900'000.
    EXPECT_EQ(position.state(), Duration(25'900'000));
    EXPECT_EQ(volume.state(), 40.0);
}

TEST_F(PlayerManagersTest, ARebuildLeavesExactlyOneSubscription) {
    // The queue notifies on every event, so a second live subscription would show twice.
    int notified = 0;
    auto queue = scope->watch(queueManagerProvider, [&] { ++notified; });
    scope->invalidate(queueManagerProvider);
    scope->invalidate(queueManagerProvider);
    settle();
    // The rebuilds may notify by themselves. Zeroing the count after settle leaves just the one
    // setQueue to be counted.
    notified = 0;
    service->setQueue(Queue(u"q"_s, {localAudio(u"a"_s)}));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(queue.state().name(), u"q"_s);
}

TEST_F(PlayerManagersTest, SeekInSecondsFromTheLastKnownPosition) {
    struct Case {
        std::optional<Duration> position;
        int seconds;
        QStringList seeks;
    };
    // Expected seeks are in microseconds. 25.9 s is cut to 25, and 25 - 10 gives 15 s, or
    // 15000000. 7 - 10 would be negative and sends no seek, while 170 + 30 gives 200 s even though
    // that may lie past the end. An unknown position has nothing to count from.
    const Case cases[] = {
        {7s, -10, {}},                         // no clamping to zero: nothing
        {25900ms, -10, {u"seek:15000000"_s}},  // whole seconds first
        {std::nullopt, 30, {}},
        {170s, 30, {u"seek:200000000"_s}},  // beyond the end goes through unchanged
    };
    auto position = scope->watch(positionManagerProvider);
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.seconds);
        service->setPosition(test.position);
        // Cleared after the position is set, so that the list holds the calls of seekInSeconds
        // alone.
        engine->calls.clear();
        awaitSync(position->seekInSeconds(test.seconds));
        EXPECT_EQ(engine->calls, test.seeks);
    }
}

TEST_F(PlayerManagersTest, QueueNotifiesOnInPlaceEdits) {
    const Audio a = localAudio(u"a"_s), b = localAudio(u"b"_s), c = localAudio(u"c"_s);
    awaitSync(service->play({a, b, c}, u"q"_s));
    int notified = 0;
    auto queue = scope->watch(queueManagerProvider, [&] { ++notified; });
    // Index 3 is the length, so a moves to the end: b, c, a. Removing b then leaves two entries,
    // and each edit has to notify once although the queue is the same one.
    awaitSync(queue->moveAudioInQueue(0, 3));
    awaitSync(queue->remove(b));
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(queue.state().size(), 2);
}

TEST_F(PlayerManagersTest, VolumeAndPauseTimerFollowAtOnce) {
    engine->echoSettings = false;  // the engine has not confirmed yet
    auto volume = scope->watch(volumeManagerProvider);
    auto timer = scope->watch(pauseTimerManagerProvider);
    awaitSync(volume->setVolume(70));
    timer->setTimer(10min, u"Bye"_s);
    // Read with no settle and no engine event in between, so the manager has to show the requested
    // value itself.
    EXPECT_EQ(volume.state(), 70.0);
    EXPECT_TRUE(timer.state());
    // A timer without a duration is a cancelled one.
    timer->setTimer(std::nullopt, u"Bye"_s);
    EXPECT_FALSE(timer.state());
}

TEST_F(PlayerManagersTest, MarkingEpisodesPlayedTracksMissingDurationsAndFailures) {
    const Audio withDuration = episodeAudio(u"e1"_s), without = episodeAudio(u"e2"_s, std::nullopt);
    // The fake DAO ignores URLs without a row, so both episodes need one before they can be
    // marked.
    dao->episodes.insert(*withDuration.url(), {0, {}});
    dao->episodes.insert(*without.url(), {0, {}});
    auto progress = scope->watch(audioProgressManagerProvider);

    // The first episode has a duration of 60 s and is marked at its end. The second has none, so
    // it gets no position and raises the flag instead, while the call as a whole still succeeds.
    awaitSync(progress->toggleAudiosProgress({withDuration, without}, true));
    EXPECT_EQ(progress.state(),
              (AudioProgressState{{{*withDuration.url(), Duration(60s)}}, false, true}));

    awaitSync(progress->toggleAudiosProgress({without}, false));  // unplayed never flags
    EXPECT_FALSE(progress.state().hasMissingDuration);

    // A failing database must not leave the toggle running, and the position shown before, 60 s
    // for the first episode, has to stay because nothing was deleted.
    dao->fail = true;
    EXPECT_THROW(awaitSync(progress->toggleAudiosProgress({withDuration}, false)),
                 std::runtime_error);
    EXPECT_FALSE(progress.state().isToggling);
    EXPECT_EQ(progress.state().lastPositions.size(), 1);

    dao->fail = false;
    awaitSync(progress->clearAll());
    EXPECT_TRUE(progress.state().lastPositions.isEmpty());
}

TEST_F(PlayerManagersTest, PlayerMessagesBecomeDataOrError) {
    auto messages = scope->watch(playerMessageProvider);
    EXPECT_TRUE(messages.state().isLoading());
    // The message is watched before the timer is set. Advancing the clock by the full minute lets
    // the timer run out, and its text arrives as data.
    player.pauseTimer->set(1min, u"Good night"_s);
    clock.advance(1min);
    settle();
    ASSERT_TRUE(messages.state().isData());
    EXPECT_EQ(*messages.state().valueOrNull(), u"Good night"_s);
    // An error replaces the earlier text, and it does so directly on the signal, without a settle.
    Q_EMIT engine->errorOccurred(u"x: loading failed"_s);
    EXPECT_TRUE(messages.state().hasError());
}

}  // namespace
