/*
 * Drives a MediaControlsHandler from both ends. The handler's setters are called the way a player
 * would call them, and a recording session keeps what it then shows; the session's request signals
 * are emitted the way a desktop would, and a list of names keeps which operations ran. The fixture
 * wires these ends by hand, and the last test instead registers the handler on a player with a
 * fake engine and no session plugin. The handler keeps its item, position and playing state
 * between calls, so the steps inside a test build on one another and cannot be reordered freely.
 */
#include "player/service/media_controls_handler.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/logger.h"
#include "platform/plugins/media_session_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>

#include <limits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Action = MediaControlsHandler::MediaAction;

// Records what the handler shows.
class RecordingMediaSession : public MediaSessionPlugin {
public:
    // States are appended rather than overwritten: back() is what the display shows now, and the
    // older entries stay for comparison.
    void setPlaybackState(const MediaSessionState& state) override { states.push_back(state); }
    // A cleared display is recorded as an entry without a value, which differs from no entry at
    // all: an empty `items` means the handler never touched the item.
    void setMediaItem(const std::optional<MediaSessionItem>& item) override {
        items.push_back(item);
    }
    std::vector<MediaSessionState> states;
    std::vector<std::optional<MediaSessionItem>> items;
};

class MediaControlsHandlerTest : public ::testing::Test {
protected:
    // The operations append their name and finish without suspending, so the tests can compare
    // `calls` right after an emit without running the event loop.
    MediaControlsHandlerTest() {
        // The coroutine reads `name` and `this` from the lambda object, not from its own frame, so
        // the lambda must outlive the body. A co_await added here would stretch that need beyond
        // the call.
        const auto record = [this](QString name) {
            return [this, name]() -> QCoro::Task<void> {
                calls << name;
                co_return;
            };
        };
        MediaControlsHandler::Operations ops{
            .playOrPause = record(u"playOrPause"_s),
            .pause = record(u"pause"_s),
            .playNext = record(u"playNext"_s),
            .playPrevious = record(u"playPrevious"_s),
            .seek = [this](Duration d) -> QCoro::Task<void> {
                // Duration counts microseconds, so dividing by 1000 gives milliseconds: a seek to
                // 60 s is listed as "seek:60000".
                calls << u"seek:"_s + QString::number(d.count() / 1000);
                co_return;
            },
        };
        handler = std::make_unique<MediaControlsHandler>(session, std::move(ops));
    }

    // Shared, so the test can still read the records through its own pointer while the handler
    // uses the same session.
    std::shared_ptr<RecordingMediaSession> session = std::make_shared<RecordingMediaSession>();
    std::unique_ptr<MediaControlsHandler> handler;
    QStringList calls;
};

TEST_F(MediaControlsHandlerTest, ControlsFollowTheAudioTypeQueueAndPlayingState) {
    // Before anything plays: all five, not playing.
    EXPECT_EQ(handler->controls(),
              (QList<Action>{Action::skipToPrevious, Action::rewind, Action::play,
                             Action::fastForward, Action::skipToNext}));
    // One row: the arguments of setPlayingState() and the buttons expected from them, in display
    // order.
    struct Case {
        bool playing;
        std::optional<AudioType> type;
        bool queue;
        QList<Action> controls;
    };
    // The type decides before the queue does: a podcast has the same buttons with and without a
    // queue, and a station keeps only play or pause even with one. Local audio needs a queue for
    // the skip buttons, and a missing type is treated like local audio here.
    const std::vector<Case> cases{
        {true, AudioType::local, true, {Action::skipToPrevious, Action::pause, Action::skipToNext}},
        {false, AudioType::local, true, {Action::skipToPrevious, Action::play, Action::skipToNext}},
        {true, AudioType::podcast, true, {Action::rewind, Action::pause, Action::fastForward}},
        {true, AudioType::podcast, false, {Action::rewind, Action::pause, Action::fastForward}},
        {true, AudioType::radio, true, {Action::pause}},
        {false, AudioType::local, false, {Action::play}},
        {false, std::nullopt, true, {Action::skipToPrevious, Action::play, Action::skipToNext}},
    };
    // One handler goes through the rows in turn, so a button left over from the previous row would
    // fail the next one.
    for (const auto& c : cases) {
        handler->setPlayingState(c.playing, c.type, c.queue);
        EXPECT_EQ(handler->controls(), c.controls);
        // Taken anew in each round, because the next setPlayingState() may grow the vector and
        // leave this reference dangling.
        const MediaSessionState& shown = session->states.back();
        EXPECT_EQ(shown.playing, c.playing);
        // Without an audio nothing is loaded.
        EXPECT_EQ(shown.idle, !c.type);
        // The skip flags have to agree with the buttons, not with the queue argument: the podcast
        // row with a queue expects false for both.
        EXPECT_EQ(shown.canGoNext, c.controls.contains(Action::skipToNext));
        EXPECT_EQ(shown.canGoPrevious, c.controls.contains(Action::skipToPrevious));
    }
    // The stop callback only idles the session; nothing reaches the player.
    handler->stop();
    EXPECT_TRUE(session->states.back().idle);
    Q_EMIT session->stopRequested();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(MediaControlsHandlerTest, MetadataFallsBackForTitleArtistAndDuration) {
    handler->setDuration(5s);  // no item yet: nothing is made
    EXPECT_TRUE(session->items.empty());

    handler->setMetadata(Audio(AudioData{.path = u"/m/a.mp3"_s, .copyright = u"Label"_s}),
                         QUrl(u"file:///tmp/art.png"_s));
    MediaSessionItem item = *session->items.back();
    EXPECT_EQ(item.title, u"Tavelune"_s);
    EXPECT_EQ(item.artist, u"Label"_s);
    EXPECT_EQ(item.durationMs, std::nullopt);
    EXPECT_EQ(item.artUri, QUrl(u"file:///tmp/art.png"_s));
    const QString firstId = item.id;

    struct Case {
        AudioData data;
        QString artist;
    };
    const std::vector<Case> chain{
        {{.title = u"t"_s, .artist = u"A"_s, .language = u"en"_s, .copyright = u"C"_s}, u"A"_s},
        {{.title = u"t"_s, .language = u"en"_s, .copyright = u"C"_s}, u"C"_s},
        {{.title = u"t"_s, .language = u"en"_s}, u"en"_s},
        {{.title = u"t"_s}, QString()},
    };
    for (const auto& c : chain) {
        handler->setMetadata(Audio(c.data), std::nullopt);
        EXPECT_EQ(session->items.back()->artist, c.artist);
        EXPECT_EQ(session->items.back()->title, u"t"_s);
    }
    // The items differ, so their ids must too.
    EXPECT_NE(session->items.back()->id, firstId);

    // An episode's own length wins; without one the player's known duration stands in.
    handler->setMetadata(episodeAudio(u"ep"_s, 60000.0), std::nullopt, 42s);
    // The episode's 60000 ms win over the 42 s passed along; in the next call the episode has
    // none, and 42 s becomes 42000.
    EXPECT_EQ(session->items.back()->durationMs, 60000);
    handler->setMetadata(episodeAudio(u"ep"_s, std::nullopt), std::nullopt, 42s);
    EXPECT_EQ(session->items.back()->durationMs, 42000);
    // The duration callback keeps the item and its id.
    const QString id = session->items.back()->id;
    handler->setDuration(61s);
    EXPECT_EQ(session->items.back()->durationMs, 61000);
    EXPECT_EQ(session->items.back()->id, id);
}

// A live station shows no length and no seeking, and no artist but an announced one; after a
// stop the display shows nothing, also when the player then reports that it does not play.
TEST_F(MediaControlsHandlerTest, TheDisplayFollowsWhatPlaysLiveOrStopped) {
    const Audio station(AudioData{.url = u"http://radio.test/x"_s,
                                  .audioType = AudioType::radio,
                                  .title = u"Radio X"_s,
                                  .uuid = u"x"_s,
                                  .language = u"german"_s,
                                  .copyright = u"X Media"_s});
    // A length is offered in both possible ways, with the metadata and by the duration callback,
    // and neither may reach the item.
    handler->setMetadata(station, std::nullopt, 3s);
    handler->setDuration(7s);
    ASSERT_TRUE(session->items.back());
    EXPECT_EQ(session->items.back()->title, u"Radio X"_s);
    EXPECT_EQ(session->items.back()->artist, QString());
    EXPECT_FALSE(session->items.back()->durationMs);
    EXPECT_FALSE(session->states.back().canSeek);
    handler->setMetadata(station.copyWith({.title = u"Song"_s, .artist = u"Band"_s}), std::nullopt);
    EXPECT_EQ(session->items.back()->artist, u"Band"_s);

    // Going from a station back to a file must bring length and seeking back, so nothing of the
    // live state may stick.
    handler->setMetadata(localAudio(u"a"_s), std::nullopt, 3s);
    EXPECT_EQ(session->items.back()->durationMs, 3000);
    EXPECT_TRUE(session->states.back().canSeek);

    handler->stop();
    // stop() pushes an entry without a value, which is what empties the display.
    EXPECT_FALSE(session->items.back());
    EXPECT_TRUE(session->states.back().idle);
    handler->setPlayingState(false, std::nullopt, false);
    EXPECT_TRUE(session->states.back().idle);
    EXPECT_FALSE(handler->mediaItem());
}

TEST_F(MediaControlsHandlerTest, CommandsReachThePlayerWithinTheItem) {
    handler->setMetadata(episodeAudio(u"ep"_s, 60000.0), std::nullopt);
    handler->setPlayingState(true, AudioType::podcast, true);
    Q_EMIT session->playRequested();  // already playing: nothing
    Q_EMIT session->playPauseRequested();
    Q_EMIT session->pauseRequested();
    Q_EMIT session->nextRequested();
    Q_EMIT session->previousRequested();
    // Five signals give four calls, as the play request is dropped while playing.
    EXPECT_EQ(calls, (QStringList{u"playOrPause"_s, u"pause"_s, u"playNext"_s, u"playPrevious"_s}));
    calls.clear();
    handler->setPlayingState(false, AudioType::podcast, true);
    // Play runs the same toggle as play/pause, so the handler has to look at the playing state
    // first; otherwise a play request would pause a running title.
    Q_EMIT session->playRequested();
    EXPECT_EQ(calls, QStringList{u"playOrPause"_s});
    calls.clear();

    // Relative seeks from the shown position, clamped to the item.
    handler->setPosition(55s);
    // 55 s + 10 s is 65 s, past the 60 s item, so the seek goes to 60000.
    Q_EMIT session->seekByRequested(10000);
    handler->setPosition(4s);
    // 4 s - 10 s is below zero, so the seek goes to 0.
    Q_EMIT session->seekByRequested(-10000);
    // Adding the 4000 ms position to the largest qint64 would overflow; the result still has to be
    // the end of the item, and for the smallest value its start.
    Q_EMIT session->seekByRequested(std::numeric_limits<qint64>::max());
    Q_EMIT session->seekByRequested(std::numeric_limits<qint64>::min());
    // Absolute seeks inside the item only.
    Q_EMIT session->seekRequested(30000);
    // Unlike relative seeks, absolute ones are not clamped: -1 and 60001 lie just outside 0 to
    // 60000 and add no call to the list.
    Q_EMIT session->seekRequested(-1);
    Q_EMIT session->seekRequested(60001);
    EXPECT_EQ(calls, (QStringList{u"seek:60000"_s, u"seek:0"_s, u"seek:60000"_s, u"seek:0"_s,
                                  u"seek:30000"_s}));
    calls.clear();

    // With no duration known a forward jump is not pulled back to the start.
    handler->setMetadata(episodeAudio(u"ep2"_s, std::nullopt), std::nullopt);
    handler->setPosition(55s);
    // Without a length there is no upper bound: 55 s + 10 s stays 65000, and an absolute seek to
    // an hour passes as well.
    Q_EMIT session->seekByRequested(10000);
    Q_EMIT session->seekRequested(3'600'000);
    EXPECT_EQ(calls, (QStringList{u"seek:65000"_s, u"seek:3600000"_s}));
}

TEST(MediaControlsRegistrationTest, WithoutASessionItWarnsOnceAndThePlayerStillPlays) {
    // Created before the player and the handler, so that it catches what registration logs.
    auto logs = std::make_unique<LogCapture>();
    ManualClock clock;
    auto engine = std::make_shared<FakePlayerEngine>();
    PlayerParts parts = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock);
    awaitSync(parts.service->init());
    PlatformPlugins empty;
    auto handler = awaitSync(registerMediaControlsHandler(parts.service, empty));
    int warnings = 0;
    // The comparison adds 1 for a record with the handler's tag and 0 for others. This has to
    // happen before the reset below gives up the capture.
    for (const auto& r : *logs->records) warnings += r.tag == MediaControlsHandler::tag;
    logs.reset();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(warnings, 1);

    // The callbacks are wired: an episode without its own length shows the engine's.
    awaitSync(parts.service->play({episodeAudio(u"ep"_s, std::nullopt)}, u"q"_s));
    Q_EMIT engine->durationChanged(90s);
    Q_EMIT engine->playingChanged(true);
    ASSERT_TRUE(handler->mediaItem());
    EXPECT_EQ(handler->mediaItem()->durationMs, 90000);
    EXPECT_TRUE(handler->playbackState().playing);
    EXPECT_EQ(handler->controls(),
              (QList<Action>{Action::rewind, Action::pause, Action::fastForward}));
}

}  // namespace
