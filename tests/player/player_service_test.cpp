/*
 * Tests PlayerService on a fake engine, an in-memory saved state and a manual clock, so that order
 * and timing can be checked exactly. A test calls the service or emits an engine signal, then
 * compares the recorded events, the messages and the calls that reached the engine. Work that
 * waits for time is started without being awaited; the test advances the clock, settles and looks
 * at the future. The fakes outlive the service, so building a second service over them acts as a
 * restart. Saved values have to be in the fake DAO before init runs, since that is when they are
 * restored.
 */
#include "player/service/player_service.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "player/data/player_exceptions.h"
#include "player/fake_player_engine.h"
#include "player/player_change_recorder.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class PlayerServiceTest : public ::testing::Test {
protected:
    void SetUp() override { makeService(); }

    // Some tests call this again for a fresh service. The engine, the DAO and the other fakes
    // stay, so their contents carry over.
    void makeService() {
        recorder.reset();
        // A fixed seed makes the shuffled order the same on each run.
        player = PlayerParts::make(engine, dao, &clock,
                                   {reporter, covers, downloads, {.shuffleSeed = 7}});
        service = player.service;
        awaitSync(service->init());
        // The recorder is attached after init and the engine's lists are cleared below, so a test
        // sees nothing of the start-up.
        recorder = std::make_unique<PlayerChangeRecorder>(*service);
        recorder->recordChanges(*player.store);
        recorder->recordChanges(*player.colors);
        recorder->recordChanges(*player.pauseTimer);
        engine->calls.clear();
        engine->opened.clear();
    }

    void run(QCoro::Task<void> task) { awaitSync(std::move(task)); }

    // Starts a task that waits on the manual clock.
    Future<void> start(QCoro::Task<void> task) {
        // The task runs up to its first wait, and settle lets queued work catch up. The future
        // then tells whether advancing the clock has finished it.
        auto future = startFuture(std::move(task));
        settle();
        return future;
    }

    QStringList queueTitles() const {
        QStringList titles;
        for (const auto& a : service->queue().audios()) titles << a.title().value_or(QString());
        return titles;
    }

    // Declared before the parts, which are given its address, so that it is destroyed after them.
    ManualClock clock;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<FakePlayerDao> dao = std::make_shared<FakePlayerDao>();
    std::shared_ptr<FakeTitleReporter> reporter = std::make_shared<FakeTitleReporter>();
    std::shared_ptr<FakeCoverSource> covers = std::make_shared<FakeCoverSource>();
    std::shared_ptr<FakeDownloadPathSource> downloads = std::make_shared<FakeDownloadPathSource>();
    PlayerParts player;
    std::shared_ptr<PlayerService> service;
    std::unique_ptr<PlayerChangeRecorder> recorder;

    const Audio a = localAudio(u"a"_s), b = localAudio(u"b"_s), c = localAudio(u"c"_s),
                d = localAudio(u"d"_s);
};

// --- Queue
// ------------------------------------------------------------------------------------------------

TEST_F(PlayerServiceTest, PlayBuildsTheQueueSetsTheAudioAndOpensIt) {
    // The index 1 picks b, so c is next. The queue is published before the audio, so a listener
    // that hears of b can already find it in the queue. The report reads "|b" because the artist
    // is empty.
    run(service->play({a, b, c}, u"album"_s, 1));
    EXPECT_EQ(recorder->events, (QStringList{u"Queue(album:a,b,c)"_s, u"Audio(b)"_s,
                                             u"Position(null)"_s, u"NextAudio"_s}));
    EXPECT_EQ(engine->opened, QStringList{u"file:///music/b.mp3"_s});
    EXPECT_EQ(*service->nextAudio(), c);
    EXPECT_EQ(reporter->reports, QStringList{u"|b"_s});
    EXPECT_FALSE(service->firstPlay());
}

TEST_F(PlayerServiceTest, EmptyListChangesNothing) {
    // An empty list has no entry for index 0, so the call returns without touching the current
    // queue or the engine.
    run(service->play({}, u"album"_s, 0));
    EXPECT_TRUE(recorder->events.isEmpty());
    EXPECT_TRUE(engine->opened.isEmpty());
}

TEST_F(PlayerServiceTest, SameNameLengthAndValidIndexKeepsTheQueue) {
    run(service->play({a, b, c}, u"album"_s, 0));
    run(service->setShuffle(true));
    const Queue shuffled = service->queue();
    recorder->clear();

    // The same name, three entries again and an index within range: the shuffled queue stays and
    // just the current audio changes.
    run(service->play({a, b, c}, u"album"_s, 2));
    EXPECT_TRUE(service->queue() == shuffled);
    EXPECT_TRUE(service->shuffle());
    EXPECT_TRUE(recorder->only({u"Queue"_s, u"Shuffle"_s}).isEmpty());
    EXPECT_EQ(*service->audio(), c);

    // Without an index the list always starts anew at its first entry.
    recorder->clear();
    run(service->play({a, b, c}, u"album"_s));
    // Shuffle goes off first (restoring the unshuffled list), then the new queue replaces it.
    EXPECT_EQ(recorder->only({u"Queue"_s, u"Shuffle"_s, u"Audio"_s}),
              (QStringList{u"Queue(album:a,b,c)"_s, u"Shuffle(false)"_s, u"Queue(album:a,b,c)"_s,
                           u"Audio(a)"_s}));
    EXPECT_FALSE(service->queue() == shuffled);
}

TEST_F(PlayerServiceTest, NextAudioWrapsWhateverTheRepeatMode) {
    run(service->play({a, b, c}, u"q"_s, 2));
    // c is the last entry, so the next one wraps to a although repeat is off. This is only what
    // would come next; the end of a title follows the repeat mode.
    EXPECT_EQ(*service->nextAudio(), a);
    run(service->play({d}, u"one"_s));
    EXPECT_EQ(*service->nextAudio(), d);
}

TEST_F(PlayerServiceTest, InsertPlacesAudiosRightAfterTheCurrentOne) {
    run(service->play({c, d}, u"q"_s, 0));
    recorder->clear();
    // The audios go in from last to first, each right behind the current one: c,b,d and then
    // c,a,b,d. That keeps their given order and explains the two Queue events.
    run(service->insertIntoQueue({a, b}));
    EXPECT_EQ(queueTitles(), (QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s}));
    EXPECT_EQ(*service->nextAudio(), a);
    // In-place edits keep the queue's identity.
    EXPECT_EQ(recorder->only({u"Queue"_s}),
              (QStringList{u"Queue(q:c,b,d)"_s, u"Queue(q:c,a,b,d)"_s}));

    // An audio already queued moves right after the current one.
    run(service->insertIntoQueue({d}));
    // d is taken from its old place at the end before it goes in, so the queue still has four
    // entries and no duplicate.
    EXPECT_EQ(queueTitles(), (QStringList{u"c"_s, u"d"_s, u"a"_s, u"b"_s}));
}

TEST_F(PlayerServiceTest, InsertIntoAnEmptyQueuePlaysTheLastAndQueuesTheOthers) {
    // With nothing playing, the last audio of the list becomes the current one and is opened; the
    // others line up behind it.
    run(service->insertIntoQueue({a, b}));
    EXPECT_EQ(service->queue().name(), PlayerService::insertedAudioQueueName);
    EXPECT_EQ(queueTitles(), (QStringList{u"b"_s, u"a"_s}));
    EXPECT_EQ(*service->audio(), b);
    EXPECT_EQ(*service->nextAudio(), a);
    EXPECT_EQ(engine->opened, QStringList{u"file:///music/b.mp3"_s});
}

TEST_F(PlayerServiceTest, MoveAudioInQueue) {
    struct Case {
        int oldIndex, newIndex;
        QStringList expected;
    };
    const QStringList untouched{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    // The new index is a gap in the list as it was before the move. Moving b from 1 to 2 puts it
    // in front of c, where it already stands, and 4 is the gap behind the last of four entries.
    const Case cases[] = {
        {0, 4, {u"b"_s, u"c"_s, u"d"_s, u"a"_s}},  // the length moves to the end
        {2, 0, {u"c"_s, u"a"_s, u"b"_s, u"d"_s}},
        {1, 2, untouched},  // same place
        {0, 5, untouched},  // past the end
        {4, 0, untouched},  // old index out of range
        {-1, 0, untouched},
        {0, -1, untouched},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.oldIndex << " -> " << test.newIndex);
        // Play without an index starts the list anew, so each case begins with a,b,c,d whatever
        // the case before did.
        run(service->play({a, b, c, d}, u"q"_s));
        run(service->moveAudioInQueue(test.oldIndex, test.newIndex));
        EXPECT_EQ(queueTitles(), test.expected);
    }
}

TEST_F(PlayerServiceTest, RemoveAndClearKeepTheCurrentAudio) {
    run(service->play({a, b, c}, u"q"_s, 1));
    run(service->remove(b));
    EXPECT_EQ(queueTitles(), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(*service->audio(), b);  // removing the current audio does not stop it
    // b is still playing but no longer in the queue, so there is no place to count the next entry
    // from.
    EXPECT_FALSE(service->nextAudio().has_value());

    run(service->play({a, b, c}, u"q"_s, 1));
    recorder->clear();
    // Clearing keeps the entry of the current audio. With b alone in the queue, the next audio
    // wraps to b itself.
    service->clearQueue();
    EXPECT_EQ(recorder->events, QStringList{u"Queue(q:b)"_s});  // no NextAudio event
    EXPECT_EQ(*service->nextAudio(), b);
}

TEST_F(PlayerServiceTest, PlayPreviousDependsOnTheWholeSecondsPlayed) {
    struct Case {
        Duration position;
        int startIndex;
        QString expected;  // what happens
    };
    // The fraction is dropped before the comparison: 10.9 s counts as 10 and goes to the previous
    // title, 11.0 s counts as 11 and goes back to the start. At the first entry a short position
    // leads nowhere, as going back does not wrap.
    const Case cases[] = {
        {10900ms, 1, u"open:file:///music/a.mp3"_s},
        {11000ms, 1, u"seek:0"_s},
        {5s, 0, u"nothing"_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.expected.toStdString());
        run(service->play({a, b, c}, u"q"_s, test.startIndex));
        Q_EMIT engine->positionChanged(test.position);
        engine->calls.clear();
        run(service->playPrevious());
        // When the list of calls is empty, value returns the given default, so "nothing" means the
        // engine was left alone.
        EXPECT_EQ(engine->calls.value(0, u"nothing"_s), test.expected);
    }
}

TEST_F(PlayerServiceTest, ShuffleKeepsTheUnshuffledQueue) {
    run(service->play({a, b, c, d}, u"q"_s));
    const Queue original = service->queue();
    run(service->setShuffle(true));
    // The original list is kept as the saved queue while shuffle is on, which is what makes
    // switching it off exact.
    EXPECT_TRUE(service->savedQueue() == original);
    QStringList sorted = queueTitles();
    // Sorting removes the order from the comparison: the test asks just that no title is lost or
    // doubled.
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    run(service->setShuffle(false));
    EXPECT_TRUE(service->queue() == original);

    // A new queue started meanwhile is kept when shuffle goes off.
    run(service->setShuffle(true));
    // The new queue ends shuffle. The saved list belongs to the old queue and must not replace the
    // new one.
    run(service->play({c, d}, u"other"_s, 0));
    EXPECT_FALSE(service->shuffle());
    EXPECT_EQ(queueTitles(), (QStringList{u"c"_s, u"d"_s}));
}

// --- End of title
// ----------------------------------------------------------------------------------------------

TEST_F(PlayerServiceTest, EndOfTitleFollowsTheRepeatMode) {
    struct Case {
        int cycles;  // setPlaylistMode calls: 0 none, 1 loop, 2 single
        int current;
        QString opened;  // "" for nothing
    };
    // With repeat off, c follows b but nothing follows c. Under loop the last title leads to the
    // first, and under single b is opened again.
    const Case cases[] = {
        {0, 1, u"file:///music/c.mp3"_s},
        {0, 2, u""_s},  // after the last title nothing more plays
        {1, 2, u"file:///music/a.mp3"_s},
        {2, 1, u"file:///music/b.mp3"_s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.cycles << " at " << test.current);
        // setPlaylistMode only steps from one mode to the next, so each case needs a service that
        // starts at none.
        makeService();
        run(service->play({a, b, c}, u"q"_s, test.current));
        for (int i = 0; i < test.cycles; ++i) service->setPlaylistMode();
        engine->opened.clear();
        engine->calls.clear();
        Q_EMIT engine->completed(true);
        // The signal starts the next open as a task of its own, which settle lets run.
        settle();
        // An empty list gives a null string here, which Qt treats as equal to the empty one in the
        // table.
        EXPECT_EQ(engine->opened.value(0), test.opened);
        // Repeating a single title opens it anew and does not seek to its start.
        EXPECT_TRUE(engine->callsStartingWith(u"seek"_s).isEmpty());
    }
}

TEST_F(PlayerServiceTest, ChangingTheAudioTypeResetsShuffleRateAndRepeat) {
    run(service->play({a, b}, u"q"_s));
    run(service->setShuffle(true));
    run(service->setRate(1.5));
    recorder->clear();
    // Play without an index ends shuffle here too, but the rate and the repeat mode survive
    // because both titles are local files.
    run(service->play({localAudio(u"x"_s), c}, u"q2"_s));  // local to local keeps the modes
    EXPECT_TRUE(recorder->only({u"PlaylistMode"_s, u"Rate"_s}).isEmpty());
    EXPECT_DOUBLE_EQ(service->rate(), 1.5);

    // Switched on again since the play above ended it; otherwise there would be no Shuffle event
    // to see.
    run(service->setShuffle(true));
    recorder->clear();
    // Moving from local files to radio publishes the reset modes before the new audio, so a
    // listener that hears of the station already sees its modes. Repeat goes to loop here, not to
    // none.
    run(service->play({stationAudio(u"s"_s)}, u"radio"_s));
    EXPECT_EQ(
        recorder->only({u"Shuffle"_s, u"PlaylistMode"_s, u"Rate"_s, u"Audio"_s}),
        (QStringList{u"Shuffle(false)"_s, u"PlaylistMode(loop)"_s, u"Rate(1)"_s, u"Audio(s)"_s}));
    EXPECT_EQ(service->playlistMode(), RepeatMode::loop);
    EXPECT_TRUE(service->savedQueue().isEmpty());
}

// --- Engine events
// ---------------------------------------------------------------------------------------------

TEST_F(PlayerServiceTest, PositionDurationAndBufferPublishOnlyWholeSecondChanges) {
    Q_EMIT engine->durationChanged(400ms);  // dropped: nothing known yet
    // 1.2 s is published as second 1, 1.9 s is still second 1 and is dropped, and 2.0 s passes.
    // The buffer of 0.3 s is dropped like the duration of 0.4 s, because second 0 does not differ
    // from a value not yet known.
    Q_EMIT engine->positionChanged(1200ms);
    Q_EMIT engine->positionChanged(1900ms);
    Q_EMIT engine->positionChanged(2000ms);
    Q_EMIT engine->durationChanged(180500ms);
    Q_EMIT engine->bufferChanged(300ms);
    Q_EMIT engine->bufferChanged(3s);
    EXPECT_EQ(recorder->events, (QStringList{u"Position(1.2)"_s, u"Position(2)"_s,
                                             u"Duration(180.5)"_s, u"Buffer(3)"_s}));
}

TEST_F(PlayerServiceTest, VideoNeedsATrackAboveOneFramePerSecond) {
    // Two signals lead to three events: the first gives false and then true for the 25 frames, the
    // second gives false. A rate of exactly 1.0 is not above the limit.
    Q_EMIT engine->tracksChanged({{u"audio"_s, std::nullopt, false}, {u"video"_s, 25.0, false}});
    Q_EMIT engine->tracksChanged({{u"audio"_s, std::nullopt, false}, {u"video"_s, 1.0, true}});
    EXPECT_EQ(recorder->events,
              (QStringList{u"IsVideo(false)"_s, u"IsVideo(true)"_s, u"IsVideo(false)"_s}));
}

TEST_F(PlayerServiceTest, EngineErrorsAndVolumeAndRateEventsArePublished) {
    // An engine error goes out as a message and adds no event, while volume and rate are events
    // and add no message.
    Q_EMIT engine->errorOccurred(u"/x.mp3: loading failed"_s);
    Q_EMIT engine->volumeChanged(55);
    Q_EMIT engine->rateChanged(1.25);
    EXPECT_EQ(recorder->messages, QStringList{u"error:/x.mp3: loading failed"_s});
    EXPECT_EQ(recorder->events, (QStringList{u"Volume(55)"_s, u"Rate(1.25)"_s}));
    EXPECT_DOUBLE_EQ(service->volume(), 55);
}

// --- Failures
// ----------------------------------------------------------------------------------------------------

TEST_F(PlayerServiceTest, AnOpenThatTimesOutFailsAndIsStopped) {
    // In hold mode an open stays pending until the test completes it, so time alone can end this
    // one.
    engine->openMode = FakePlayerEngine::OpenMode::hold;
    auto playing = start(service->play({a}, u"q"_s));
    // The limit is 15 s: at 14,999 ms the open is still waiting, and one more millisecond ends it.
    clock.advance(14999ms);
    EXPECT_FALSE(playing.isCompleted());
    clock.advance(1ms);
    settle();
    ASSERT_TRUE(playing.isCompleted());
    // The future is turned back into a task so that awaiting it throws the stored exception.
    EXPECT_THROW(awaitSync(toTask(playing)), PlayTimeoutException);
    EXPECT_EQ(recorder->messages,
              QStringList{u"error:Failed to open media: Operation timed out"_s});
    // The stop also clears the pending open, so a late answer cannot start the title that was
    // given up.
    EXPECT_EQ(engine->calls.last(), u"stop"_s);
    EXPECT_EQ(engine->pendingOpens(), 0);
    // Nothing is loaded, so the next press has to open again and not toggle.
    EXPECT_TRUE(service->firstPlay());

    // The player still works.
    engine->openMode = FakePlayerEngine::OpenMode::immediate;
    run(service->play({b}, u"q2"_s));
    EXPECT_FALSE(service->firstPlay());
}

// Play toggles only what the engine holds: while an audio loads a press pauses it as before,
// but after a load that failed or timed out the press loads it again, and nothing of the
// failed load is reported.
TEST_F(PlayerServiceTest, AfterAFailedOrTimedOutLoadPlayLoadsAgain) {
    // A title that has played makes firstPlay false, so the presses below cannot open merely
    // because nothing was played before.
    run(service->play({a}, u"q"_s));
    ASSERT_FALSE(service->firstPlay());
    engine->openMode = FakePlayerEngine::OpenMode::hold;
    auto loading = start(service->play({b}, u"q2"_s));
    engine->calls.clear();
    run(service->playOrPause());
    EXPECT_EQ(engine->calls, QStringList{u"playOrPause"_s});
    // The open of b ends in failure. The call itself finishes, but b must not be reported, so a
    // stays the only report.
    ASSERT_TRUE(engine->completeOpen(false));
    settle();
    ASSERT_TRUE(loading.isCompleted());
    EXPECT_EQ(reporter->reports, QStringList{u"|a"_s});

    engine->calls.clear();
    // The same press that toggled during the load now opens b, as the engine holds nothing. The
    // report for b follows once the open succeeds.
    auto again = start(service->playOrPause());
    EXPECT_EQ(engine->calls, QStringList{u"open:file:///music/b.mp3"_s});
    ASSERT_TRUE(engine->completeOpen(true));
    settle();
    ASSERT_TRUE(again.isCompleted());
    EXPECT_EQ(reporter->reports, (QStringList{u"|a"_s, u"|b"_s}));
    engine->calls.clear();
    // Now that b is loaded, resume sends a toggle and does not open it a second time.
    run(service->resume());
    EXPECT_EQ(engine->calls, QStringList{u"playOrPause"_s});

    // A time-out leaves nothing loaded either.
    auto stalled = start(service->play({c}, u"q3"_s));
    // The engine is still in hold mode, so c stays pending until the full 15 s have passed.
    clock.advance(15000ms);
    settle();
    ASSERT_TRUE(stalled.isCompleted());
    engine->calls.clear();
    auto reloading = start(service->resume());
    EXPECT_EQ(engine->calls, QStringList{u"open:file:///music/c.mp3"_s});
    ASSERT_TRUE(engine->completeOpen(true));
    settle();
    EXPECT_TRUE(reloading.isCompleted());
}

TEST_F(PlayerServiceTest, OnlyLocalFilesAndHttpUrlsReachTheEngine) {
    struct Case {
        std::optional<QString> url;
        bool plays;
    };
    // The scheme is compared without regard to case, and http needs a host. A file URL or a bare
    // path given as an episode's URL is refused, since local files come in through an audio's path
    // or a download.
    const Case cases[] = {
        {u"http://host.test/ep.mp3"_s, true},
        {u"HTTPS://host.test/live"_s, true},
        {u"file:///etc/passwd"_s, false},
        {u"/home/user/secret.mp3"_s, false},
        {u"edl://x"_s, false},
        {u"ftp://host.test/ep.mp3"_s, false},
        {u"http://"_s, false},
        {u"not a url"_s, false},
        {u""_s, false},
        {std::nullopt, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url.value_or(u"(none)"_s).toStdString());
        // A new service gives each case an empty list of opened addresses and of messages.
        makeService();
        const Audio episode(
            AudioData{.url = test.url, .audioType = AudioType::podcast, .title = u"T"_s});
        if (test.plays) {
            run(service->play({episode}, u"feed"_s));
            EXPECT_EQ(engine->opened, QStringList{*test.url});
        } else {
            // The refusal both throws to the caller and goes out as a message, and it happens
            // before the engine is asked.
            EXPECT_THROW(run(service->play({episode}, u"feed"_s)), NoMediaSourceException);
            EXPECT_TRUE(engine->opened.isEmpty());
            EXPECT_EQ(recorder->messages,
                      QStringList{u"error:No valid media source found for audio: T"_s});
        }
    }
}

TEST_F(PlayerServiceTest, LocalPathsGoAsEncodedFileUrlsAndDownloadsReplaceEpisodeUrls) {
    // Each special character of the path is encoded once: the % of "%25" becomes %25, which gives
    // "%2525", a space becomes %20 and # becomes %23. Left as it is, the # would cut the name off
    // as a fragment.
    run(service->play({Audio(AudioData{.path = u"/music/50%25 off #1.mp3"_s, .title = u"p"_s})},
                      u"q"_s));
    EXPECT_EQ(engine->opened.last(), u"file:///music/50%2525%20off%20%231.mp3"_s);

    const Audio episode = episodeAudio(u"e"_s);
    downloads->paths.insert(*episode.url(), u"/downloads/e.mp3"_s);
    run(service->play({episode}, u"feed"_s));
    EXPECT_EQ(engine->opened.last(), u"file:///downloads/e.mp3"_s);
    // The current audio carries the local path as well, so readers of the audio see the same file
    // that the engine plays.
    EXPECT_EQ(*service->audio()->path(), u"/downloads/e.mp3"_s);
}

// A title whose file is gone is told once by its name and the queue goes on past it; the
// media controls show each title as it is reached; a queue where nothing opens stops after a
// round, and play still opens again.
TEST_F(PlayerServiceTest, TheQueueMovesPastATitleItCannotOpen) {
    QStringList shown;
    service->registerMediaControlsCallBacks(
        {.onMetadata = [&](const Audio& audio, const std::optional<QUrl>&) {
            shown << audio.title().value_or(QString());
        }});
    // b alone cannot be opened, while a and c load as usual.
    engine->missing = QStringList{u"file:///music/b.mp3"_s};
    run(service->play({a, b, c}, u"q"_s, 0));
    // The end of a moves on to b, which fails, and the same step goes on to c. The media controls
    // are told of b too, although it never plays.
    Q_EMIT engine->completed(true);
    settle();
    EXPECT_EQ(engine->opened, (QStringList{u"file:///music/a.mp3"_s, u"file:///music/b.mp3"_s,
                                           u"file:///music/c.mp3"_s}));
    EXPECT_EQ(*service->audio(), c);
    EXPECT_FALSE(service->firstPlay());
    ASSERT_EQ(recorder->messages.size(), 1);
    EXPECT_EQ(shown, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    const PlayerMessage& told = recorder->rawMessages.at(0);
    try {
        // An exception_ptr cannot be read directly, so it is thrown again and caught by its type.
        // A local file counts as not remote.
        std::rethrow_exception(told.error);
    } catch (const AudioFailedException& e) {
        EXPECT_EQ(e.title(), u"b"_s);
        EXPECT_FALSE(e.remote());
    } catch (...) {
        ADD_FAILURE() << "not an AudioFailedException: " << told.text.toStdString();
    }

    // Nothing opens: one round, a message each, then the player waits for a press.
    recorder->clear();
    engine->opened.clear();
    engine->loadFails = true;
    // Under loop the queue has no end, so a queue where nothing opens would go round for good. The
    // limit is one round: three titles, three opens, three messages.
    service->setPlaylistMode();  // loop
    run(service->play({a, b, c}, u"q2"_s, 1));
    EXPECT_EQ(engine->opened.size(), 3);
    EXPECT_EQ(recorder->messages.size(), 3);
    EXPECT_TRUE(service->firstPlay());
    engine->loadFails = false;
    engine->opened.clear();
    run(service->playOrPause());
    // One press leads to one open, as the first attempt succeeds and the search ends there.
    EXPECT_EQ(engine->opened.size(), 1);
    EXPECT_FALSE(service->firstPlay());
}

// A station that fails is told with its name, as a remote source, and nothing else is tried.
TEST_F(PlayerServiceTest, AFailingStationIsToldOnce) {
    // Failing loads apply to all addresses, so the single open below shows that the station is not
    // tried a second time.
    engine->loadFails = true;
    run(service->play({stationAudio(u"s"_s)}, u"radio"_s));
    ASSERT_EQ(recorder->rawMessages.size(), 1);
    EXPECT_EQ(engine->opened.size(), 1);
    try {
        std::rethrow_exception(recorder->rawMessages.at(0).error);
    } catch (const AudioFailedException& e) {
        EXPECT_EQ(e.title(), u"s"_s);
        EXPECT_TRUE(e.remote());
    } catch (...) {
        ADD_FAILURE() << "not an AudioFailedException";
    }
}

// Saved tags reach the current audio, the queue and the media controls; another title's tags
// change only the queue.
TEST_F(PlayerServiceTest, SavedTagsOfThePlayingTitleAreShown) {
    QStringList shown;
    service->registerMediaControlsCallBacks(
        {.onMetadata = [&](const Audio& audio, const std::optional<QUrl>&) {
            shown << audio.title().value_or(QString());
        }});
    run(service->play({a, b}, u"q"_s));
    // Lets the metadata for the start of a arrive, so that clearing the list afterwards leaves
    // only what the update causes.
    settle();
    shown.clear();
    recorder->clear();
    // The copy has another title but is still the same audio, so it has to be matched with the
    // current one and with its place in the queue.
    service->updateAudio(a.copyWith({.title = u"A renamed"_s}));
    settle();
    EXPECT_EQ(service->audio()->title(), u"A renamed"_s);
    EXPECT_EQ(service->queue().audios().at(0).title(), u"A renamed"_s);
    EXPECT_EQ(recorder->events, (QStringList{u"Queue(q:A renamed,b)"_s, u"Audio(A renamed)"_s}));
    EXPECT_EQ(shown, QStringList{u"A renamed"_s});

    recorder->clear();
    // b is queued but not playing, so a single Queue event is due and the current audio keeps its
    // own new title.
    service->updateAudio(b.copyWith({.title = u"B renamed"_s}));
    settle();
    EXPECT_EQ(recorder->events, QStringList{u"Queue(q:A renamed,B renamed)"_s});
    EXPECT_EQ(service->audio()->title(), u"A renamed"_s);
}

// A station is no track: playing one reports nothing but the end of the title before.
TEST_F(PlayerServiceTest, AStationIsNeverReportedAsATrack) {
    const Audio station(AudioData{.url = u"http://radio.test/s"_s,
                                  .audioType = AudioType::radio,
                                  .title = u"s"_s,
                                  .uuid = u"s"_s,
                                  .language = u"german"_s});
    run(service->play({a}, u"q"_s));
    run(service->play({station}, u"radio"_s));
    // "|" is an empty artist with an empty title. It ends the report of a, and the station itself
    // adds nothing.
    EXPECT_EQ(reporter->reports, (QStringList{u"|a"_s, u"|"_s}));
}

// --- Restored position: the muted wait
// ------------------------------------------------------------------------------

class RestoredPlayerTest : public PlayerServiceTest {
protected:
    // The row is written before makeService, because init reads it. The base SetUp is not called,
    // as it would build a service from an empty row first.
    void SetUp() override {
        dao->row = PlayerStateRecord{.audioJson = QString::fromUtf8(a.toJson()),
                                     .duration = u"0:03:00.000000"_s,
                                     .position = u"0:01:00.000000"_s,
                                     .rate = u"1.0"_s,
                                     .volume = u"80.0"_s};
        makeService();
    }
    QStringList volumeCalls() const { return engine->callsStartingWith(u"volume:"_s); }
};

TEST_F(RestoredPlayerTest, FirstPlayReachesTheSavedPositionMuted) {
    EXPECT_EQ(*service->audio(), a);
    EXPECT_DOUBLE_EQ(service->volume(), 80);
    auto playing = start(service->playOrPause());
    // The title is opened and then muted, so nothing is heard from its beginning while the saved
    // position is still to be reached.
    EXPECT_EQ(engine->calls, (QStringList{u"open:file:///music/a.mp3"_s, u"volume:0"_s}));
    EXPECT_FALSE(service->firstPlay());  // opened: a press within the wait toggles
    // The muted wait lasts 3 s. After it comes the seek to one minute, 60000000 microseconds, and
    // then the volume of 80, in this order so that the jump is not heard.
    clock.advance(3s);
    settle();
    ASSERT_TRUE(playing.isCompleted());
    EXPECT_EQ(engine->calls.mid(2), (QStringList{u"seek:60000000"_s, u"volume:80"_s}));
    EXPECT_FALSE(service->firstPlay());
}

TEST_F(RestoredPlayerTest, APlayWithinTheWaitSkipsTheOldSeekAndKeepsTheUserVolume) {
    auto first = start(service->playOrPause());
    // This play arrives during the muted wait and has no position to reach, so it gives the volume
    // back at once.
    run(service->play({b}, u"q"_s));  // no saved position: heard at once
    clock.advance(3s);
    settle();
    ASSERT_TRUE(first.isCompleted());
    // Just one return to 80: when the first wait ends it finds another title playing and neither
    // seeks nor sets the volume again. A seek to the minute saved for a would otherwise hit b.
    EXPECT_EQ(volumeCalls(), (QStringList{u"volume:0"_s, u"volume:80"_s}));
    EXPECT_TRUE(engine->callsStartingWith(u"seek"_s).isEmpty());
    EXPECT_DOUBLE_EQ(engine->engineVolume, 80);
}

TEST_F(RestoredPlayerTest, TwoMutedWaitsRestoreTheUserVolumeNotZero) {
    const Audio episode = episodeAudio(u"e"_s);
    // A stored position of 30 s makes this episode need a muted wait of its own.
    dao->episodes.insert(*episode.url(), {30000, 60000});
    makeService();  // loads the episode position
    auto first = start(service->playOrPause());
    clock.advance(1s);
    // The first wait would end at 3 s, and the second starts at 1 s and ends at 4 s. The volume
    // already reads 0 here, so the second wait must remember the user's 80 and not the current
    // value.
    auto second = start(service->play({episode}, u"feed"_s));  // dips again inside the first wait
    clock.advance(2s);
    settle();
    EXPECT_TRUE(first.isCompleted());
    // At 3 s the first wait is over but leaves the engine muted, because the second one now
    // decides when the sound returns.
    EXPECT_DOUBLE_EQ(engine->engineVolume, 0);  // the second wait still runs
    clock.advance(1s);
    settle();
    ASSERT_TRUE(second.isCompleted());
    EXPECT_EQ(engine->callsStartingWith(u"seek"_s), QStringList{u"seek:30000000"_s});
    EXPECT_DOUBLE_EQ(engine->engineVolume, 80);
    EXPECT_DOUBLE_EQ(service->volume(), 80);
}

TEST_F(RestoredPlayerTest, ShutdownWithinTheWaitSavesTheUserVolume) {
    auto playing = start(service->playOrPause());
    // The service itself reports 0 during the wait, so saving that number would make the next
    // start silent.
    EXPECT_DOUBLE_EQ(service->volume(), 0);
    run(service->shutdown());
    EXPECT_EQ(dao->row->volume, u"80.0"_s);
    // The wait runs out after the shutdown. Its task has to finish, but it must not seek any more.
    clock.advance(3s);
    settle();
    EXPECT_TRUE(playing.isCompleted());
    EXPECT_TRUE(engine->callsStartingWith(u"seek"_s).isEmpty());
}

TEST_F(RestoredPlayerTest, RadioOpensWithoutTheMutedWait) {
    // The row still holds a position of one minute. A live station has no use for it, so it is
    // opened with neither a mute nor a seek.
    dao->row->audioJson = QString::fromUtf8(stationAudio(u"s"_s).toJson());
    makeService();
    run(service->playOrPause());
    EXPECT_EQ(engine->calls, QStringList{u"open:http://radio.test/s"_s});
}

// --- Stop
// ---------------------------------------------------------------------------------------------------------------------

TEST_F(PlayerServiceTest, StopSavesResetsAndDropsTheEngineSubscriptions) {
    QStringList order;
    service->registerMediaControlsCallBacks({.onStop = [&] { order << u"onStop"_s; }});
    run(service->play({a, b}, u"q"_s));
    service->setPlaylistMode();
    Q_EMIT engine->positionChanged(5s);
    Q_EMIT engine->playingChanged(true);
    recorder->clear();
    engine->calls.clear();
    // Zeroed just before the stop, so that the count of one belongs to the stop alone.
    dao->writes = 0;

    run(service->stop());
    EXPECT_EQ(order, QStringList{u"onStop"_s});
    EXPECT_EQ(dao->writes, 1);
    // The position is saved before it is reset, so the row holds 5 s while the service is already
    // back at zero.
    EXPECT_EQ(dao->row->position, u"0:00:05.000000"_s);
    // Each view that mirrors a part of the player hears it reset.
    EXPECT_EQ(
        recorder->events,
        (QStringList{u"PlaylistMode(none)"_s, u"Audio(null)"_s, u"NextAudio"_s, u"Queue(:)"_s,
                     u"Position(0)"_s, u"Buffer(null)"_s, u"IsPlaying(false)"_s, u"Reset"_s}));
    EXPECT_EQ(engine->calls, QStringList{u"stop"_s});
    EXPECT_EQ(reporter->reports.last(), u"|"_s);
    EXPECT_FALSE(service->isPlaying());
    EXPECT_EQ(service->position(), Duration::zero());
    EXPECT_TRUE(service->queue().isEmpty());

    Q_EMIT engine->positionChanged(9s);
    // The stop gave eight events, and the position signal adds none, as the service no longer
    // listens to the engine.
    EXPECT_EQ(recorder->events.size(), 8);  // unsubscribed

    // Play connects the engine signals again, so a stopped player can be used without being built
    // anew.
    run(service->play({c}, u"q"_s));  // subscribes again
    Q_EMIT engine->positionChanged(9s);
    EXPECT_EQ(recorder->events.last(), u"Position(9)"_s);
}

}  // namespace

namespace {

// --- Saved state and podcast positions on the in-memory DAO
// -----------------------------------------------------

class PlayerStateRestoreTest : public ::testing::Test {
protected:
    // Builds a service and records what its init publishes.
    void startService() {
        // No sources are handed in, as these tests need neither reports nor covers nor downloads.
        player = PlayerParts::make(engine, dao, &clock);
        service = player.service;
        // Attached before init, unlike in PlayerServiceTest, because the events of the restore are
        // what these tests check.
        recorder = std::make_unique<PlayerChangeRecorder>(*service);
        recorder->recordChanges(*player.store);
        recorder->recordChanges(*player.colors);
        awaitSync(service->init());
    }

    ManualClock clock;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<FakePlayerDao> dao = std::make_shared<FakePlayerDao>();
    PlayerParts player;
    std::shared_ptr<PlayerService> service;
    std::unique_ptr<PlayerChangeRecorder> recorder;
};

TEST_F(PlayerStateRestoreTest, RestoresWhatTheRowHolds) {
    const QString json = QString::fromUtf8(localAudio(u"a"_s).toJson());
    struct Case {
        const char* name;
        std::optional<PlayerStateRecord> row;
        QStringList events;
        double volume;
        double rate;
    };
    // Each field is read by itself, so one bad value does not cost the others: corrupt audio still
    // leaves the rate of 1.25. A position of 0.4 s is second 0 and gives no event, while 12 min 5
    // s gives 725.
    const Case cases[] = {
        {"no row", std::nullopt, {}, 100, 1},
        {"levels only",
         PlayerStateRecord{.rate = u"1.5"_s, .volume = u"40.0"_s},
         {u"Volume(40)"_s, u"Rate(1.5)"_s},
         40,
         1.5},
        {"unreadable levels",
         PlayerStateRecord{.rate = u"fast"_s, .volume = u"loud"_s},
         {},
         100,
         1},
        {"audio within the first second",
         PlayerStateRecord{
             .audioJson = json, .duration = u"0:03:00.000000"_s, .position = u"0:00:00.400000"_s},
         {u"Audio(a)"_s, u"Duration(180)"_s},
         100,
         1},
        {"audio later on",
         PlayerStateRecord{.audioJson = json, .position = u"0:12:05.000000"_s},
         {u"Audio(a)"_s, u"Position(725)"_s},
         100,
         1},
        {"corrupt audio",
         PlayerStateRecord{.audioJson = u"{not json"_s, .rate = u"1.25"_s},
         {u"Rate(1.25)"_s},
         100,
         1.25},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        dao->row = test.row;
        // The engine is shared by all cases, so the levels set by the case before have to be put
        // back to 100 and 1.0.
        engine->engineVolume = 100;
        Q_EMIT engine->rateChanged(1.0);  // the engine starts at 1.0 each time
        startService();
        EXPECT_EQ(recorder->events, test.events);
        EXPECT_EQ(service->volume(), test.volume);
        EXPECT_EQ(service->rate(), test.rate);
        // Unreadable values fall back to the defaults silently, and nothing is opened, so the
        // first press still has to open.
        EXPECT_TRUE(recorder->messages.isEmpty());
        EXPECT_TRUE(service->firstPlay());
    }
}

TEST_F(PlayerStateRestoreTest, EpisodePositionsAreSavedAndTheirFailuresReachThePlayerMessages) {
    const Audio e1 = episodeAudio(u"e1"_s), e2 = episodeAudio(u"e2"_s, std::nullopt);
    // Both episodes need a row, as the fake DAO ignores positions for unknown URLs. The second
    // already has 7 s stored.
    dao->episodes.insert(*e1.url(), {0, {}});
    dao->episodes.insert(*e2.url(), {7000, {}});
    startService();

    // The current episode's position is stored when the next entry starts.
    awaitSync(service->play({e1, e2}, u"feed"_s));
    // The position is known to the service alone at this point. Moving to the next entry writes
    // it, as 42000 ms in the table and as 42 s in the store's own copy.
    Q_EMIT engine->positionChanged(42s);
    awaitSync(service->playNext());
    EXPECT_EQ(dao->episodes.value(*e1.url()).first, 42000);
    EXPECT_EQ(player.store->lastPosition(e1.url()), Duration(42s));

    dao->fail = true;
    recorder->clear();
    // Gives the current episode e2 a position to save, so that the failing database is actually
    // reached.
    Q_EMIT engine->positionChanged(3s);
    // Both calls return normally although the database throws; the failures show up as messages.
    // The reset also goes through saving the position, so that error appears twice before the one
    // about the state.
    awaitSync(service->safeCurrentAudioPosition());
    awaitSync(service->resetPlayerState());
    EXPECT_EQ(recorder->messages,
              (QStringList{u"error:Error while saving last position for "_s + *e2.url(),
                           u"error:Error while saving last position for "_s + *e2.url(),
                           u"error:Error while wiping player state."_s}));
    // A start over the failing database still completes. It tells of the positions it could not
    // load and goes on with none.
    startService();
    EXPECT_EQ(recorder->messages, QStringList{u"error:Error while loading last positions."_s});
    EXPECT_TRUE(player.store->lastPositions().isEmpty());
}

}  // namespace
