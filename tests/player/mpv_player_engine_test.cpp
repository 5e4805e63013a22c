/*
 * Runs MpvPlayerEngine on the real libmpv with null outputs, playing short files that are made in
 * a temporary folder. The tests connect lambdas to the engine's signals before they open a
 * location, then wait with a deadline until the recorded values fit, because libmpv works on its
 * own thread and its events arrive later. Where something must not happen, they let a fixed time
 * pass instead. Beside plain playback they cover the engine's lifetime, from a late load to its
 * disposal, as well as failing media, file URLs, the process locale and stream titles.
 */
#include "player/engine/mpv_player_engine.h"
#include "platform/async.h"
#include "support/audio_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <clocale>
#include <cstdlib>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// With null outputs libmpv plays at normal speed but needs neither a sound device nor a window, so
// the tests also run on a machine without them.
MpvEngineOptions nullOutputs() {
    MpvEngineOptions options;
    options.audioOutput = u"null"_s;
    options.videoOutput = u"null"_s;
    return options;
}

class MpvPlayerEngineTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The tone lasts 1500 ms, a length the
    // checks on duration and position rely on.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        wav = AudioFixtures::write(dir.path(), u"tone"_s, FixtureFormat::wav, {}, 1500);
    }
    // Deletes the folder when the fixture goes, which is after the test body has destroyed its
    // engine and with it the open file.
    QTemporaryDir dir;
    QString wav;
};

TEST_F(MpvPlayerEngineTest, PlaysAFileToItsEndWithEventsOnTheUiThread) {
    MpvPlayerEngine engine(nullOutputs());
    QList<bool> playing;
    int completions = 0;
    bool offThread = false;
    Duration lastPosition{-1};
    Duration duration{0};
    QObject::connect(&engine, &PlayerEngine::playingChanged, [&](bool p) {
        // Once set, the flag stays set, so a single report from another thread is enough to fail
        // the test.
        offThread |= QThread::currentThread() != qApp->thread();
        playing << p;
    });
    // The signal carries a bool, and only true counts as reaching the end.
    QObject::connect(&engine, &PlayerEngine::completed, [&](bool c) { completions += c ? 1 : 0; });
    QObject::connect(&engine, &PlayerEngine::positionChanged,
                     [&](Duration p) { lastPosition = p; });
    QObject::connect(&engine, &PlayerEngine::durationChanged, [&](Duration d) { duration = d; });

    awaitSync(engine.open(wav));
    // The tone needs 1.5 s in real time; the rest of the 8 s is room for a slow machine.
    EXPECT_TRUE(waitUntil([&] { return completions > 0; }, 8s));
    EXPECT_TRUE(waitUntil([&] { return !playing.isEmpty() && !playing.last(); }, 3s));
    // Not a wait for the code: a second end would come unprompted from libmpv's thread, so
    // showing there is none takes time.
    QTest::qWait(300);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(offThread);
    ASSERT_FALSE(playing.isEmpty());
    EXPECT_TRUE(playing.first());
    // Durations count microseconds: 1'500'000 / 1e6 is 1.5 s, with 0.1 s of tolerance for what
    // libmpv reports.
    EXPECT_NEAR(double(duration.count()) / 1e6, 1.5, 0.1);
    // A position beyond 1 s shows that reports kept coming during playback and not just at its
    // start.
    EXPECT_GT(lastPosition.count(), 1'000'000);
}

// A title kept open at its end is not playing, and play starts it again from the beginning.
TEST_F(MpvPlayerEngineTest, AtTheEndNothingPlaysAndPlayStartsTheTitleAgain) {
    MpvPlayerEngine engine(nullOutputs());
    bool playing = false;
    int completions = 0;
    Duration position{0};
    QObject::connect(&engine, &PlayerEngine::playingChanged, [&](bool p) { playing = p; });
    QObject::connect(&engine, &PlayerEngine::completed, [&](bool c) { completions += c ? 1 : 0; });
    QObject::connect(&engine, &PlayerEngine::positionChanged, [&](Duration p) { position = p; });
    awaitSync(engine.open(wav));
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }, 8s));
    EXPECT_FALSE(playing);  // with the completion, not some time later

    engine.play();
    ASSERT_TRUE(waitUntil([&] { return playing; }, 3s));
    // Until the restart reports, `position` still holds a value from the first run's end, near 1.5
    // s. Falling below 1 s therefore shows that the title began anew.
    ASSERT_TRUE(waitUntil([&] { return position.count() < 1'000'000; }, 3s));
    // The second completion shows that the replay ran through to the end, beyond a mere change of
    // the playing state.
    ASSERT_TRUE(waitUntil([&] { return completions == 2; }, 8s));
    EXPECT_FALSE(playing);
}

// In libmpv the pause property outlives a change of file, so open() has to lift it; otherwise the
// new title would load and stand still.
TEST_F(MpvPlayerEngineTest, OpeningAfterAPauseStillPlays) {
    MpvPlayerEngine engine(nullOutputs());
    bool playing = false;
    QObject::connect(&engine, &PlayerEngine::playingChanged, [&](bool p) { playing = p; });
    awaitSync(engine.open(wav));
    ASSERT_TRUE(waitUntil([&] { return playing; }, 3s));
    engine.pause();
    // Waits for the pause to be reported, so that the true awaited after the second open cannot be
    // left over from the first.
    ASSERT_TRUE(waitUntil([&] { return !playing; }, 3s));
    awaitSync(engine.open(wav));
    EXPECT_TRUE(waitUntil([&] { return playing; }, 3s));
}

TEST_F(MpvPlayerEngineTest, SeekVolumeAndRateReachTheEngine) {
    // Replaces the fixture's 1.5 s tone, in which a seek to 4 s would lie past the end.
    wav = AudioFixtures::write(dir.path(), u"long"_s, FixtureFormat::wav, {}, 6000);
    MpvPlayerEngine engine(nullOutputs());
    EXPECT_DOUBLE_EQ(engine.volume(), 100.0);
    // -1 is neither a volume nor a rate set here, so the wait below can only succeed through the
    // signals.
    double volume = -1, rate = -1;
    Duration position{0};
    QObject::connect(&engine, &PlayerEngine::volumeChanged, [&](double v) { volume = v; });
    QObject::connect(&engine, &PlayerEngine::rateChanged, [&](double r) { rate = r; });
    QObject::connect(&engine, &PlayerEngine::positionChanged, [&](Duration p) { position = p; });
    awaitSync(engine.open(wav));
    engine.setVolume(40);
    engine.setRate(1.5);
    engine.seek(4s);
    // Both values arrive asynchronously. Comparing with == works because 40 and 1.5 have exact
    // double representations.
    EXPECT_TRUE(waitUntil([&] { return volume == 40.0 && rate == 1.5; }, 3s));
    EXPECT_TRUE(waitUntil([&] { return position >= 4s; }, 3s));
    EXPECT_DOUBLE_EQ(engine.volume(), 40.0);
}

// An engine that loads later keeps what it is told until its player exists, then hands it
// over; released before its load ends, it creates no player.
TEST_F(MpvPlayerEngineTest, AnEngineThatLoadsLaterKeepsItsSettingsUntilItsPlayerExists) {
    auto engine = MpvPlayerEngine::loadingLater(nullOutputs());
    EXPECT_DOUBLE_EQ(engine->volume(), 100.0);
    double rate = -1;
    // Connected before load(), as the kept rate is handed over once the player exists and the
    // report could otherwise be missed.
    QObject::connect(engine.get(), &PlayerEngine::rateChanged, [&](double r) { rate = r; });
    engine->setVolume(40);
    engine->setRate(1.5);
    // There is no handle yet, so this value comes from what the engine has kept.
    EXPECT_DOUBLE_EQ(engine->volume(), 40.0);
    EXPECT_FALSE(engine->handle());
    QSignalSpy created(engine.get(), &MpvPlayerEngine::handleCreated);
    engine->load();
    ASSERT_TRUE(waitUntil([&] { return engine->handle() != nullptr; }, 8s));
    EXPECT_EQ(created.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return rate == 1.5 && engine->volume() == 40.0; }, 3s));

    auto released = MpvPlayerEngine::loadingLater(nullOutputs());
    released->load();
    // Disposed right after load() has started, so the loading has to notice the release before it
    // creates a handle.
    released->dispose();
    awaitSync(released->open(wav));  // returns at once
    // Not a wait for the code: a handle made anyway would come from the loading thread, so
    // showing there is none takes time.
    QTest::qWait(300);
    EXPECT_FALSE(released->handle());
}

TEST_F(MpvPlayerEngineTest, BrokenMediaGivesOneErrorAndTheOpenCompletes) {
    const QString garbage = dir.filePath(u"garbage.mp3"_s);
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists and can be read but holds no media, so it fails later than the missing
        // file does. Both ways must end in the same single error.
        f.write(QByteArray(4096, '\x5a'));
    }
    struct Case {
        QString location;
    };
    for (const auto& location : {dir.filePath(u"missing.wav"_s), garbage}) {
        SCOPED_TRACE(location.toStdString());
        MpvPlayerEngine engine(nullOutputs());
        QStringList errors;
        QObject::connect(&engine, &PlayerEngine::errorOccurred,
                         [&](const QString& e) { errors << e; });
        // open() has to finish on failure too; a task that waited for a successful load would
        // block here.
        awaitSync(engine.open(location));
        ASSERT_TRUE(waitUntil([&] { return !errors.isEmpty(); }));
        // Lets events that are already queued arrive, so that a second error would be counted.
        settle();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(location)) << errors.first().toStdString();
    }
}

TEST_F(MpvPlayerEngineTest, AnEncodedFileUrlOpensANameWithPercentSequences) {
    // "%41" is the escape for "A", but here it is literally part of the name. Decoding once too
    // often would look for "aAb.wav".
    const QString tricky = dir.filePath(u"a%41b.wav"_s);
    ASSERT_TRUE(QFile::copy(wav, tricky));
    MpvPlayerEngine engine(nullOutputs());
    QStringList errors;
    Duration duration{0};
    QObject::connect(&engine, &PlayerEngine::errorOccurred, [&](const QString& e) { errors << e; });
    QObject::connect(&engine, &PlayerEngine::durationChanged, [&](Duration d) { duration = d; });
    // Full encoding turns the percent sign into "%25", giving "a%2541b.wav" in the URL; decoding
    // that exactly once leads back to the file.
    awaitSync(engine.open(QUrl::fromLocalFile(tricky).toString(QUrl::FullyEncoded)));
    EXPECT_TRUE(waitUntil([&] { return duration.count() > 0; }, 3s));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(MpvPlayerEngineTest, StopEndsAPendingOpenAndDisposeReleasesTheHandle) {
    MpvPlayerEngine engine(nullOutputs());
    // Starts the open without waiting for it, so that stop() meets it half done. If stop() did not
    // complete it, the wait below would never return.
    auto opening = startFuture(engine.open(wav));
    engine.stop();
    awaitSync(toTask(opening));
    mpv_handle* seen = nullptr;
    engine.setBeforeReleaseHook([&](mpv_handle* h) { seen = h; });
    // Read before dispose(), since the engine gives null afterwards and there would be nothing to
    // compare the hook's handle with.
    mpv_handle* live = engine.handle();
    engine.dispose();
    EXPECT_EQ(seen, live);  // a render context can be freed while the handle lives
    EXPECT_EQ(engine.handle(), nullptr);
    // Reading a value from a released engine throws, whereas open() below returns quietly.
    EXPECT_THROW(engine.volume(), std::exception);
    awaitSync(engine.open(wav));  // a released engine ignores calls
}

TEST_F(MpvPlayerEngineTest, TheTrackListTellsAMovingPictureFromACover) {
    const QString clip = dir.filePath(u"clip.mp4"_s);
    QProcess ffmpeg;
    // Generates two seconds of moving test picture at 25 frames per second. Without ffmpeg on the
    // path the check below fails the test; it does not skip it.
    ffmpeg.start(u"ffmpeg"_s,
                 {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"testsrc=duration=2:size=160x120:rate=25"_s, u"-c:v"_s, u"mpeg4"_s, clip});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    FixtureTags tags;
    // libmpv lists an embedded cover as a video track, so the type alone cannot tell this file
    // from the clip.
    tags.pictures = {AudioFixtures::pngCover(32, 32)};
    const QString covered =
        AudioFixtures::write(dir.path(), u"covered"_s, FixtureFormat::mp3, tags, 1500);

    struct Case {
        QString location;
        bool moving;
    };
    for (const auto& test : {Case{clip, true}, Case{covered, false}}) {
        SCOPED_TRACE(test.location.toStdString());
        MpvPlayerEngine engine(nullOutputs());
        QList<EngineTrack> tracks;
        QObject::connect(&engine, &PlayerEngine::tracksChanged,
                         [&](const QList<EngineTrack>& t) { tracks = t; });
        awaitSync(engine.open(test.location));
        // Track lists can be reported more than once while a file loads, so the wait is for one
        // that contains a video track.
        ASSERT_TRUE(waitUntil(
            [&] {
                return std::any_of(tracks.cbegin(), tracks.cend(),
                                   [](const EngineTrack& t) { return t.type == u"video"_s; });
            },
            5s));
        const auto video = std::find_if(tracks.cbegin(), tracks.cend(),
                                        [](const EngineTrack& t) { return t.type == u"video"_s; });
        ASSERT_TRUE(video->fps.has_value());
        // The clip has 25 frames per second and a still cover at most 1, so 1.0 separates the two.
        EXPECT_EQ(*video->fps > 1.0, test.moving);
        EXPECT_EQ(video->albumArt, !test.moving);
    }
}

TEST_F(MpvPlayerEngineTest, StartsUnderANonCNumericLocale) {
    // libmpv refuses to start unless LC_NUMERIC is "C"; a desktop in German sets it to "de".
    const QString locales = dir.filePath(u"locales"_s);
    ASSERT_TRUE(QDir().mkpath(locales));
    QProcess localedef;
    // Builds the locale inside the test's folder, which needs neither extra rights nor a German
    // locale on the system.
    localedef.start(u"localedef"_s,
                    {u"-i"_s, u"de_DE"_s, u"-f"_s, u"UTF-8"_s, locales + u"/de_DE.UTF-8"_s});
    // localedef may end with warnings (exit code 1) and still write the locale.
    if (!localedef.waitForFinished(60000) ||
        !QFileInfo::exists(locales + u"/de_DE.UTF-8/LC_NUMERIC"_s)) {
        GTEST_SKIP() << "no localedef here";
    }
    // A null array means the variable was unset and an empty one that it was set to nothing; the
    // restore further down depends on that difference.
    const QByteArray previous = qgetenv("LOCPATH");
    // glibc searches this folder for locales, so it has to be set before setlocale() asks for the
    // German one.
    qputenv("LOCPATH", locales.toUtf8());
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    if (!german) {
        qputenv("LOCPATH", previous);
        GTEST_SKIP() << "the generated locale did not load";
    }
    // An optional lets the constructor run inside the EXPECT while the engine lives on after it.
    std::optional<MpvPlayerEngine> engine;
    EXPECT_NO_THROW(engine.emplace(nullOutputs()));
    // With a null argument setlocale() only asks. The answer must be "C" although German was set
    // above, so creating the engine has switched it.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Locale and environment belong to the whole process and are put back before the next ASSERT,
    // which could leave the test early.
    std::setlocale(LC_NUMERIC, "C");
    if (previous.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", previous);
    ASSERT_TRUE(engine.has_value());
    Duration position{0};
    QObject::connect(&*engine, &PlayerEngine::positionChanged, [&](Duration p) { position = p; });
    awaitSync(engine->open(wav));
    engine->pause();
    // While paused the position can only move through the seek. The target has a fraction on
    // purpose: cut down to 1 s at the decimal point, it would stay below the 1200 ms awaited.
    engine->seek(1250ms);
    EXPECT_TRUE(waitUntil([&] { return position >= 1200ms; }, 3s));
}

TEST_F(MpvPlayerEngineTest, StreamMetadataArrivesOnlyWhileObserved) {
    QFile file(AudioFixtures::write(dir.path(), u"stream"_s, FixtureFormat::mp3, {}, 3000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray audio = file.readAll();
    // Declared before the engine and so destroyed after it, which keeps the server up for as long
    // as the engine may read from it.
    LoopbackHttpServer server;
    server.on("GET", u"/live"_s, [audio](const LoopbackRequest& request) {
        return LoopbackResponse::icyStream(request, audio,
                                           [](int n) { return u"Artist - Song %1"_s.arg(n); });
    });

    MpvPlayerEngine engine(nullOutputs());
    QStringList metadata;
    QObject::connect(&engine, &PlayerEngine::metadataChanged,
                     [&](const QString& json) { metadata << json; });
    // Switched on before the open, so that the first title is not missed.
    engine.observeMetadata(true);
    awaitSync(engine.open(server.url(u"/live"_s).toString()));
    ASSERT_TRUE(waitUntil([&] { return metadata.join(u'\n').contains(u"icy-title"_s); }, 8s));
    EXPECT_TRUE(metadata.last().contains(u"Artist - Song"_s)) << metadata.last().toStdString();

    // Not waits for the code: the station sends a new title every few hundred milliseconds,
    // so showing that none arrives takes time (after what libmpv had already queued).
    engine.observeMetadata(false);
    QTest::qWait(100);
    metadata.clear();
    QTest::qWait(1500);
    EXPECT_TRUE(metadata.isEmpty());
    engine.stop();
}

}  // namespace
