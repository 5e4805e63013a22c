/*
 * Plays generated media through libmpv by way of MpvTestPlayer and checks the events, properties
 * and end reasons it reports. Fixtures go into a temporary directory and reach the player either
 * as a local path or through a loopback HTTP server. A test loads a source, waits for the loaded
 * or the end event, and only then reads results. Where a property is read while a file is open,
 * playback is mostly held by setting pause before the load and released afterwards, since a short
 * or untimed file could be over by then.
 */
#include "support/mpv_test_player.h"
#include "support/audio_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(MpvTestPlayer, PlaysAGeneratedFileToItsEndInRealTime) {
    QTemporaryDir dir;
    const QString path = AudioFixtures::write(dir.path(), u"tone"_s, FixtureFormat::mp3);
    MpvTestPlayer player;
    player.setProperty("pause", "yes");

    player.load(path);
    ASSERT_TRUE(player.waitForFileLoaded());
    // If mpv has no duration, value_or(0) turns that into 0, which fails the range of 0.9 to 1.1
    // instead of reading an empty optional.
    EXPECT_NEAR(player.doubleProperty("duration").value_or(0), 1.0, 0.1);
    player.setProperty("pause", "no");
    const std::optional<MpvEndFile> end = player.waitForEndFile();

    // A wait that ran out gives an empty optional, so the test has to stop here before the record
    // is dereferenced.
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, MPV_END_FILE_REASON_EOF);
    EXPECT_EQ(end->error, 0);
    EXPECT_TRUE(player.drainedOnUiThread());
    const QList<mpv_event_id> events = player.events();
    // indexOf gives the first position, or -1 for an event that never came. A missing FILE_LOADED
    // or END_FILE therefore fails the comparison in which it stands on the right.
    EXPECT_LT(events.indexOf(MPV_EVENT_START_FILE), events.indexOf(MPV_EVENT_FILE_LOADED));
    EXPECT_LT(events.indexOf(MPV_EVENT_FILE_LOADED), events.indexOf(MPV_EVENT_END_FILE));
}

// Holds no state of its own; it only carries the format that the parametrised test reads with
// GetParam.
class MpvPlaysEveryFormat : public ::testing::TestWithParam<FixtureFormat> {};

TEST_P(MpvPlaysEveryFormat, ATaggedFixtureWithCover) {
    QTemporaryDir dir;
    FixtureTags tags;
    tags.title = u"Tagged"_s;
    tags.pictures = {AudioFixtures::pngCover(64, 64)};
    const QString path = AudioFixtures::write(dir.path(), u"tagged"_s, GetParam(), tags);
    MpvTestPlayer player(MpvTestPlayer::untimedOptions());

    // No pause is needed here, because nothing is read while the file is open; only the end record
    // counts.
    player.load(path);
    const std::optional<MpvEndFile> end = player.waitForEndFile();

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, MPV_END_FILE_REASON_EOF) << mpv_error_string(end->error);
}

INSTANTIATE_TEST_SUITE_P(AudioFixtures, MpvPlaysEveryFormat,
                         ::testing::ValuesIn(AudioFixtures::allFormats()), [](const auto& info) {
                             // The returned text becomes part of the test's name, so it has to be
                             // unique for each format and made of characters GoogleTest accepts
                             // there.
                             return AudioFixtures::name(info.param).toStdString();
                         });

TEST(MpvTestPlayer, StreamsAFileFromTheLoopbackServer) {
    QTemporaryDir dir;
    // The last argument is the length in milliseconds: 60000 gives the 60 seconds checked below.
    QFile file(AudioFixtures::write(dir.path(), u"long"_s, FixtureFormat::mp3, {}, 60000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    LoopbackHttpServer server;
    server.on("GET", u"/radio/long.mp3"_s, LoopbackResponse::bytes(file.readAll(), "audio/mpeg"));
    MpvTestPlayer player(MpvTestPlayer::untimedOptions());

    player.setProperty("pause", "yes");  // untimed, it could end before we look

    player.load(server.url(u"/radio/long.mp3"_s).toString());
    ASSERT_TRUE(player.waitForFileLoaded());
    EXPECT_NEAR(player.doubleProperty("duration").value_or(0), 60.0, 0.5);
    player.setProperty("pause", "no");
    // The limit is shorter than the 60 seconds of audio, which works only because the untimed
    // player does not keep to real time.
    const std::optional<MpvEndFile> end = player.waitForEndFile(20s);

    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, MPV_END_FILE_REASON_EOF) << mpv_error_string(end->error);
    const QList<LoopbackRequest> requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].path(), u"/radio/long.mp3"_s);
    // libmpv reads the stream through byte ranges (and looks at the end for tags).
    for (const LoopbackRequest& request : requests) {
        // The loop starts at the first request, so even the opening one must ask for a byte range.
        EXPECT_TRUE(request.header("Range").startsWith("bytes="))
            << request.header("Range").constData();
    }
}

TEST(MpvTestPlayer, ReadsStreamTitlesFromAnIcyStation) {
    QTemporaryDir dir;
    QFile file(AudioFixtures::write(dir.path(), u"loop"_s, FixtureFormat::mp3, {}, 2000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray audio = file.readAll();
    LoopbackHttpServer server;
    server.on("GET", u"/station"_s, [audio](const LoopbackRequest& request) {
        // Blocks 0 to 3 carry the first title and those from 4 on the second. The wait below thus
        // succeeds only when mpv takes up a title that changes in mid-stream.
        return LoopbackResponse::icyStream(
            request, audio,
            [](int block) { return block < 4 ? u"First title"_s : u"Second title"_s; }, 4000);
    });
    MpvTestPlayer player;

    player.load(server.url(u"/station"_s).toString());
    ASSERT_TRUE(player.waitForFileLoaded());
    EXPECT_TRUE(waitUntil(
        [&] { return player.stringProperty("metadata/by-key/icy-title") == u"Second title"_s; },
        10s))
        << player.stringProperty("metadata").value_or(u"none"_s).toStdString();
    player.stop();
    // value(0) yields a default request when the list is empty, so a station that was never asked
    // fails the comparison instead of indexing out of range.
    EXPECT_EQ(server.requests().value(0).header("Icy-MetaData"), "1");
}

TEST(MpvTestPlayer, PlaysAWebmAndSeesTheVideoTrackOfAClip) {
    QTemporaryDir dir;
    MpvTestPlayer player(MpvTestPlayer::untimedOptions());
    player.setProperty("pause", "yes");  // untimed, a file could end before we look

    player.load(AudioFixtures::writeWebm(dir.path(), u"voice"_s));
    ASSERT_TRUE(player.waitForFileLoaded());
    EXPECT_EQ(player.stringProperty("track-list/count"), u"1"_s);
    EXPECT_EQ(player.stringProperty("track-list/0/type"), u"audio"_s);
    player.setProperty("pause", "no");
    const std::optional<MpvEndFile> audioEnd = player.waitForEndFile();
    ASSERT_TRUE(audioEnd.has_value());
    EXPECT_EQ(audioEnd->reason, MPV_END_FILE_REASON_EOF);

    // The pause property belongs to the player and not to the file. It was released for the first
    // file and must be set again before the next load.
    player.setProperty("pause", "yes");
    player.load(AudioFixtures::writeVideo(dir.path(), u"clip"_s, 25, 1000));
    ASSERT_TRUE(player.waitForFileLoaded());
    EXPECT_EQ(player.stringProperty("track-list/0/type"), u"video"_s);
    EXPECT_NEAR(player.doubleProperty("track-list/0/demux-fps").value_or(0), 25.0, 0.01);
    player.setProperty("pause", "no");
    const std::optional<MpvEndFile> videoEnd = player.waitForEndFile();
    ASSERT_TRUE(videoEnd.has_value());
    EXPECT_EQ(videoEnd->reason, MPV_END_FILE_REASON_EOF);
}

TEST(MpvTestPlayer, AMissingOrBrokenFileEndsWithAnError) {
    QTemporaryDir dir;
    const QString garbage = AudioFixtures::writeRandomBytes(dir.path(), u"noise.mp3"_s, 2048);
    MpvTestPlayer player;

    player.load(dir.filePath(u"missing.mp3"_s));
    const std::optional<MpvEndFile> missing = player.waitForEndFile();
    // The first end is collected before this load starts, so the two errors cannot be mistaken for
    // each other.
    player.load(garbage);
    const std::optional<MpvEndFile> broken = player.waitForEndFile();

    ASSERT_TRUE(missing.has_value() && broken.has_value());
    EXPECT_EQ(missing->reason, MPV_END_FILE_REASON_ERROR);
    EXPECT_EQ(missing->error, MPV_ERROR_LOADING_FAILED);
    EXPECT_EQ(broken->reason, MPV_END_FILE_REASON_ERROR);
    // The random bytes do open, unlike the missing path, and fail later when no format is
    // recognised; the mp3 ending of the name does not change that.
    EXPECT_EQ(broken->error, MPV_ERROR_UNKNOWN_FORMAT);
}

}  // namespace
