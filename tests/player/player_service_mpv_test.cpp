// PlayerService over real libmpv (no audio or video output) and a real database.
#include "common/persistence/database.h"
#include "platform/async.h"
#include "player/data/player_exceptions.h"
#include "player/engine/mpv_player_engine.h"
#include "player/persistence/database_player_dao.h"
#include "player/player_change_recorder.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/service/player_service.h"
#include "support/audio_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The database lives as long as the test, while start replaces the engine, the parts and the
// service. Whatever a new service knows after a second start has therefore come from the database.
class PlayerServiceMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DatabaseConfig config;
        config.supportDir = dir.filePath(u"support"_s);
        database = std::make_shared<Database>(config);
        start();
    }
    void TearDown() override {
        // Shutdown runs while the engine and the database still exist. The check is needed because
        // SetUp ends early when the directory is invalid, and TearDown runs even then.
        if (service) awaitSync(service->shutdown());
        recorder.reset();
        service.reset();
        player = {};
    }

    // A new engine and service over the same database, as at the next start of the app.
    void start() {
        // The recorder was built on the service, so it goes first. The old service and its parts
        // are released before a new engine is created.
        recorder.reset();
        service.reset();
        player = {};
        MpvEngineOptions options;
        options.audioOutput = u"null"_s;
        options.videoOutput = u"null"_s;
        auto engine = std::make_shared<MpvPlayerEngine>(options);
        // No ManualClock is used here, so tests cannot step the time and poll with waitUntil
        // instead.
        player = PlayerParts::make(engine, std::make_shared<DatabasePlayerDao>(database), nullptr,
                                   {.downloads = downloads, .options = playerOptions});
        service = player.service;
        awaitSync(service->init());
        // Built after init, so what the restore publishes is not among the recorded events.
        recorder = std::make_unique<PlayerChangeRecorder>(*service);
    }

    // Writes a real mp3 of the given length and puts the name both in its tags and in the Audio,
    // so the two agree.
    Audio fileAudio(const QString& name, int durationMs) {
        FixtureTags tags;
        tags.title = name;
        const QString path =
            AudioFixtures::write(dir.path(), name, FixtureFormat::mp3, tags, durationMs);
        return Audio(AudioData{.path = path, .title = name});
    }

    // Declared first and so destroyed last, after the database whose files lie inside it.
    QTemporaryDir dir;
    std::shared_ptr<Database> database;
    std::shared_ptr<FakeDownloadPathSource> downloads = std::make_shared<FakeDownloadPathSource>();
    // Shortened because the time here is real: the tests on the fake engine see 15 s for an open
    // and 3 s for the muted wait.
    PlayerOptions playerOptions{.openTimeout = 3000ms, .restoreDip = 300ms};
    PlayerParts player;
    std::shared_ptr<PlayerService> service;
    std::unique_ptr<PlayerChangeRecorder> recorder;
};

TEST_F(PlayerServiceMpvTest, AQueueOfThreeWrapsUnderRepeatAll) {
    const Audio a = fileAudio(u"a"_s, 1500), b = fileAudio(u"b"_s, 1500),
                c = fileAudio(u"c"_s, 1500);
    // Three titles of 1.5 s bring the fourth Audio event after about 4.5 s plus the time to open
    // them, well within the 15 s allowed.
    awaitSync(service->play({a, b, c}, u"folder"_s));
    // The mode starts at none, so one step reaches loop. Without it the player would stop after c
    // and the fourth event would not come.
    service->setPlaylistMode();  // loop
    ASSERT_EQ(service->playlistMode(), RepeatMode::loop);
    EXPECT_TRUE(waitUntil([&] { return recorder->only({u"Audio"_s}).size() >= 4; }, 15s));
    // Playback goes on while the test reads, so later events may follow; the first four are enough
    // to show the wrap.
    EXPECT_EQ(recorder->only({u"Audio"_s}).mid(0, 4),
              (QStringList{u"Audio(a)"_s, u"Audio(b)"_s, u"Audio(c)"_s, u"Audio(a)"_s}));
    EXPECT_TRUE(recorder->events.contains(u"IsPlaying(true)"_s));
    EXPECT_TRUE(recorder->messages.isEmpty()) << recorder->messages.join(u'\n').toStdString();
}

TEST_F(PlayerServiceMpvTest, SeekRateAndVolumeReachTheEngine) {
    // Eight seconds leave room behind the 5 s target, so the title does not end while the values
    // are polled.
    awaitSync(service->play({fileAudio(u"long"_s, 8000)}, u"q"_s));
    awaitSync(service->setVolume(40));
    awaitSync(service->setRate(1.5));
    awaitSync(service->seek(5s));
    // The engine confirms these settings in its own time, so all three are awaited together and
    // not read right after the calls.
    EXPECT_TRUE(waitUntil([&] {
        return service->volume() == 40 && service->rate() == 1.5 &&
               service->position() >= Duration(5s);
    }));
    EXPECT_TRUE(recorder->events.contains(u"Volume(40)"_s));
    EXPECT_TRUE(recorder->events.contains(u"Rate(1.5)"_s));
}

TEST_F(PlayerServiceMpvTest, AStopAndANewStartRestoreTheLastAudio) {
    const Audio song = fileAudio(u"song"_s, 8000);
    awaitSync(service->play({song}, u"q"_s));
    awaitSync(service->seek(3s));
    // Stop saves what the service knows at that moment. The position and the duration have to come
    // back from the engine first, or there would be nothing to restore.
    ASSERT_TRUE(
        waitUntil([&] { return service->position() >= Duration(3s) && service->duration(); }));
    awaitSync(service->setVolume(60));
    awaitSync(service->setRate(1.25));
    // The volume and the rate are awaited for the same reason: the next start is expected to bring
    // both back.
    ASSERT_TRUE(waitUntil([&] { return service->volume() == 60 && service->rate() == 1.25; }));
    awaitSync(service->stop());
    // Stop empties the service, so the audio found after the next start was read from the saved
    // row.
    EXPECT_FALSE(service->audio().has_value());

    start();
    ASSERT_TRUE(service->audio().has_value());
    EXPECT_EQ(*service->audio(), song);
    EXPECT_EQ(service->audio()->title(), u"song"_s);
    // A seek in compressed audio lands near the target, not on it.
    EXPECT_GE(*service->position(), Duration(2500ms));
    // The count is in microseconds, so dividing by 1e6 gives seconds. An mp3 consists of whole
    // frames, so its length may differ a little from the 8 s asked for.
    EXPECT_NEAR(double(service->duration()->count()) / 1e6, 8.0, 0.2);
    EXPECT_TRUE(waitUntil([&] { return service->volume() == 60 && service->rate() == 1.25; }));
    // The restore shows the audio without opening it, so the next press has to open and not
    // toggle.
    EXPECT_TRUE(service->firstPlay());

    // The first press opens it at the saved position.
    awaitSync(service->playOrPause());
    EXPECT_TRUE(
        waitUntil([&] { return service->isPlaying() && service->position() >= Duration(2500ms); }));
    // The resume begins muted, so the volume reads 0 for a while and has to come back to the saved
    // 60, not to the default.
    EXPECT_TRUE(waitUntil([&] { return service->volume() == 60; }));
}

TEST_F(PlayerServiceMpvTest, APodcastPositionIsStoredAndResumed) {
    const Audio file = fileAudio(u"episode"_s, 8000);
    // The URL serves as the episode's key. The sound comes from the local file, since the download
    // path below takes its place, and so no network is needed.
    const Audio episode(AudioData{.url = u"https://pod.test/episode.mp3"_s,
                                  .audioType = AudioType::podcast,
                                  .title = u"episode"_s,
                                  .durationMs = 8000.0});
    downloads->paths.insert(*episode.url(), *file.path());
    // The position is stored by episode URL, so the episode gets its row before it plays.
    awaitSync(database->run([url = *episode.url()](SqlConnection& c) {
        c.insert(PodcastEpisodeTableCompanion::insert(u"https://pod.test/rss"_s, u"episode"_s,
                                                      u"d"_s, u"p"_s, url,
                                                      QDateTime::fromSecsSinceEpoch(0)));
    }));

    awaitSync(service->play({episode}, u"feed"_s));
    awaitSync(service->seek(4s));
    // Without this wait the stop could store a position from before the seek.
    ASSERT_TRUE(waitUntil([&] { return service->position() >= Duration(4s); }));
    awaitSync(service->stop());  // stores the episode's position

    start();
    // Read from the store before anything plays, so the value was loaded at the start. The bound
    // of 3.5 s allows the seek to 4 s to land a little early.
    const auto stored = player.store->lastPosition(episode.url());
    ASSERT_TRUE(stored.has_value());
    EXPECT_GE(*stored, Duration(3500ms));
    awaitSync(service->play({episode}, u"feed"_s));  // resumes after the muted wait
    EXPECT_TRUE(waitUntil([&] { return service->position() >= Duration(3500ms); }));
    // The test sets no volume, so 100 is the default that has to return once the muted wait is
    // over.
    EXPECT_TRUE(waitUntil([&] { return service->volume() == 100; }));
}

// Covers three kinds of bad source: a path without a file, a file of random bytes and a server
// that never answers. The first two end in messages while play returns normally; the third makes
// play throw as well.
TEST_F(PlayerServiceMpvTest, BadMediaEndsInMessagesAndThePlayerStillWorks) {
    LoopbackHttpServer server;
    server.on("GET", u"/never"_s, LoopbackResponse::stallForever());
    const QString garbage = AudioFixtures::writeRandomBytes(dir.path(), u"noise.mp3"_s, 4096);
    const Audio missing(AudioData{.path = dir.filePath(u"missing.mp3"_s), .title = u"missing"_s});
    const Audio notAudio(AudioData{.path = garbage, .title = u"noise"_s});
    const Audio stalled(AudioData{.url = server.url(u"/never"_s).toString(),
                                  .audioType = AudioType::radio,
                                  .title = u"stalled"_s,
                                  .uuid = u"s1"_s});

    awaitSync(service->play({missing}, u"q"_s));
    awaitSync(service->play({notAudio}, u"q2"_s));
    // At least two, because one bad file may lead to more than one message.
    EXPECT_TRUE(waitUntil([&] { return recorder->messages.size() >= 2; }));
    // Takes about 3 s of real time, the openTimeout of this fixture.
    EXPECT_THROW(awaitSync(service->play({stalled}, u"radio"_s)), PlayTimeoutException);
    EXPECT_EQ(recorder->messages.last(), u"error:Failed to open media: Operation timed out"_s);

    // A good file afterwards shows that no failure left the engine blocked, and the volume check
    // below that none left it muted.
    awaitSync(service->play({fileAudio(u"fine"_s, 1500)}, u"q3"_s));
    EXPECT_TRUE(waitUntil([&] { return service->isPlaying(); }));
    EXPECT_TRUE(waitUntil([&] { return service->volume() == 100; }));
}

// A load that failed once (a 404, a missing file) leaves nothing loaded: whichever way the user
// presses play afterwards, the audio is loaded again, and plays once its source is back.
TEST_F(PlayerServiceMpvTest, EveryPlayAfterAFailedLoadLoadsTheAudioAgain) {
    LoopbackHttpServer server;
    const Audio tone = fileAudio(u"tone"_s, 3000);
    QFile toneFile(*tone.path());
    ASSERT_TRUE(toneFile.open(QIODevice::ReadOnly));
    // The bytes are kept in memory so that the live stream and the episode can both serve the same
    // tone.
    const QByteArray mp3 = toneFile.readAll();
    // Each handler holds its own copy of the pointer and reads the flag on every request, so the
    // test can switch both addresses between 404 and real data. It is atomic because a request may
    // be answered while the test changes it.
    auto failing = std::make_shared<std::atomic<bool>>(true);
    server.on("GET", u"/live"_s, [failing, mp3](const LoopbackRequest& r) {
        if (*failing) return LoopbackResponse::withStatus(404, "gone");
        return LoopbackResponse::icyStream(r, mp3, [](int) { return u"Song"_s; });
    });
    server.on("GET", u"/episode.mp3"_s, [failing, mp3](const LoopbackRequest&) {
        if (*failing) return LoopbackResponse::withStatus(404, "gone");
        return LoopbackResponse::bytes(mp3, "audio/mpeg");
    });
    const Audio station(AudioData{.url = server.url(u"/live"_s).toString(),
                                  .audioType = AudioType::radio,
                                  .title = u"station"_s,
                                  .uuid = u"s1"_s});
    const Audio episode(AudioData{.url = server.url(u"/episode.mp3"_s).toString(),
                                  .audioType = AudioType::podcast,
                                  .title = u"episode"_s});
    // This file does not exist at first. For the local case its absence is the failure, and
    // copying the tone there brings the source back.
    const QString localPath = dir.filePath(u"later.mp3"_s);
    const Audio local(AudioData{.path = localPath, .title = u"later"_s});

    // The ways a user can start playback again. The two that include a stop or a restart pass
    // through the saved state or a new play call, the other two act on the audio that failed.
    enum class Press { playOrPause, resume, stopThenPlay, restartThenPlayOrPause };
    struct Case {
        const char* name;
        Audio audio;
        Press press;
    };
    const std::vector<Case> cases = {
        {"station, the bar's play button", station, Press::playOrPause},
        {"station, play anywhere on its own queue", station, Press::resume},
        {"station, stop then play", station, Press::stopThenPlay},
        {"station, after a restart", station, Press::restartThenPlayOrPause},
        {"episode, the bar's play button", episode, Press::playOrPause},
        {"local file, the bar's play button", local, Press::playOrPause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failing->store(true);
        // Removes the copy left by the previous case. QFile::copy does not overwrite, so the copy
        // further down would fail otherwise.
        QFile::remove(localPath);
        server.clearRequests();
        recorder->clear();
        // A title that played before: the first press of play no longer opens by itself.
        awaitSync(service->play({tone}, u"before"_s));
        // The tone has to be playing, or the failed load would meet a player that has not opened
        // anything yet, and the press would open by itself.
        ASSERT_TRUE(waitUntil([&] { return service->isPlaying(); }));

        // Play does not throw for a 404 or an absent file. The failure arrives as a message, which
        // is why the test waits for one.
        awaitSync(service->play({c.audio}, u"queue"_s));
        ASSERT_TRUE(waitUntil([&] { return !recorder->messages.isEmpty(); }));
        EXPECT_TRUE(recorder->messages.first().startsWith(u"error:"_s));
        // The tone from before has to fall silent too, or the later check for playing would pass
        // without a new load.
        EXPECT_TRUE(waitUntil([&] { return !service->isPlaying(); }));
        // Taken after the failure and before the source returns, so a higher count later proves
        // that a new request was made.
        const int tries = server.requestCount();

        // The source is back.
        failing->store(false);
        ASSERT_TRUE(QFile::copy(*tone.path(), localPath));
        switch (c.press) {
            case Press::playOrPause:
                awaitSync(service->playOrPause());
                break;
            case Press::resume:
                awaitSync(service->resume());
                break;
            case Press::stopThenPlay:
                awaitSync(service->stop());
                // After a stop the service holds no audio and no queue, so the list has to be
                // given again.
                awaitSync(service->play({c.audio}, u"queue"_s));
                break;
            case Press::restartThenPlayOrPause:
                awaitSync(service->shutdown());
                // Replaces the service and the recorder, so the code below has to go through the
                // members and not through pointers taken earlier. The failed audio must have been
                // saved, as the next lines expect it back.
                start();
                ASSERT_TRUE(service->audio());
                EXPECT_EQ(*service->audio(), c.audio);
                awaitSync(service->playOrPause());
                break;
        }
        EXPECT_TRUE(waitUntil([&] { return service->isPlaying(); })) << service->isPlaying();
        // A local file makes no request, so for it the playing state is the only proof.
        if (c.audio.url()) {
            EXPECT_GT(server.requestCount(), tries);
        }
        EXPECT_EQ(service->audio(), c.audio);
        // Ends the case with nothing playing, so the next one starts its tone from a stopped
        // player.
        awaitSync(service->stop());
    }
}

}  // namespace
