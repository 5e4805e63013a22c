/*
 * Checks the media controls end to end: the fake engine's signals go through the player service
 * and its handler to the MPRIS session, and a second connection on a private bus reads the result.
 * Commands take the way back, from that peer to the entries in engine->calls. The tests play the
 * engine's part themselves by emitting its position, duration and playing signals. Times are
 * microseconds on the bus and in the recorded seeks, while an audio's own duration is given in
 * milliseconds.
 */
#include "dbus_signal_recorder.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/plugins/platform_plugins.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/player_test_audios.h"
#include "player/service/media_controls_handler.h"
#include "plugins/mpris_media_session.h"
#include "private_bus.h"
#include "support/wait.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString mprisPlayerInterface = u"org.mpris.MediaPlayer2.Player"_s;

// The player over the fake engine, its media controls on a private bus, and a peer on that
// bus that reads and calls them as a desktop shell would.
class MediaControlsDBusTest : public ::testing::Test {
protected:
    // The order matters: the session is registered as a plugin before the handler is made from the
    // plugins, and the player is initialised before the handler attaches to it. The peer has a
    // connection of its own, so its calls and the signals it gets really pass through the bus
    // daemon. A skip here skips the test body too.
    void SetUp() override {
        if (bus_.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
        session_ = MprisMediaSession::registerOn(bus_.connect(u"controls-owner"_s));
        plugins_.registerPlugin<MediaSessionPlugin>(u"media_controls"_s, session_);
        parts_ = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock_);
        player = parts_.service;
        awaitSync(player->init());
        handler_ = awaitSync(registerMediaControlsHandler(player, plugins_));
        peer_ = bus_.connect(u"controls-peer"_s);
        const QString name = MprisMediaSession::defaultServiceName();
        const QString path = MprisMediaSession::objectPath();
        ASSERT_TRUE(peer_.connect(name, path, u"org.freedesktop.DBus.Properties"_s,
                                  u"PropertiesChanged"_s, &signals_,
                                  SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        ASSERT_TRUE(peer_.connect(name, path, mprisPlayerInterface, u"Seeked"_s, &signals_,
                                  SLOT(seeked(qlonglong))));
    }

    // Our adaptors answer from this thread's event loop: every call is asynchronous.
    QDBusMessage call(const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(MprisMediaSession::defaultServiceName(),
                                           MprisMediaSession::objectPath(), interface, method);
        message.setArguments(arguments);
        // Filled in by the watcher while waitUntil() runs the event loop that also serves the
        // adaptors. A blocking call would stop that loop and wait for an answer that could not be
        // produced.
        std::optional<QDBusMessage> answer;
        auto* watcher = new QDBusPendingCallWatcher(peer_.asyncCall(message), &signals_);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                         [&](QDBusPendingCallWatcher* w) {
                             answer = w->reply();
                             w->deleteLater();
                         });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 5s));
        // Without an answer in time this is an invalid message, so the reply type checks in
        // property() and command() fail as well.
        return answer.value_or(QDBusMessage());
    }
    // Reads one property of the player interface. Get wraps its result in a D-Bus variant, which
    // is taken off here; after an error the result is an invalid QVariant, which converts to an
    // empty string, zero or false.
    QVariant property(const QString& name) {
        const QDBusMessage reply =
            call(u"org.freedesktop.DBus.Properties"_s, u"Get"_s, {mprisPlayerInterface, name});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        if (reply.arguments().isEmpty()) return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
    QVariantMap metadata() {
        QVariantMap map;
        // A map inside a variant arrives still marshalled, as a QDBusArgument, and has to be
        // streamed out before it can be read.
        property(u"Metadata"_s).value<QDBusArgument>() >> map;
        return map;
    }
    void command(const QString& method, const QVariantList& arguments = {}) {
        // The reply shows only that the method was taken. The player's work runs detached from it,
        // so events are processed before returning and the tests can look at engine->calls.
        const QDBusMessage reply = call(mprisPlayerInterface, method, arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        QCoreApplication::processEvents();  // the detached player operation
    }
    // Plays `audios` and lets the engine report playing, as libmpv does after the open.
    void playAll(QList<Audio> audios, const QString& name) {
        awaitSync(player->play(std::move(audios), name));
        Q_EMIT engine->playingChanged(true);
    }

    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<PlayerService> player;
    DBusSignalRecorder signals_;

private:
    // Declared before the session, the handler and the peer, so it is destroyed after them and the
    // bus outlives those who use it.
    PrivateBus bus_;
    std::shared_ptr<MprisMediaSession> session_;
    PlatformPlugins plugins_;
    ManualClock clock_;
    PlayerParts parts_;
    std::shared_ptr<MediaControlsHandler> handler_;
    // QDBusConnection has no default constructor; this unconnected one holds the place until
    // SetUp() assigns the real peer.
    QDBusConnection peer_{QString()};
};

TEST_F(MediaControlsDBusTest, LocalAlbumShowsItsTitlesAndTakesTheKeys) {
    EXPECT_EQ(property(u"PlaybackStatus"_s).toString(), u"Stopped"_s);
    EXPECT_TRUE(metadata().isEmpty());

    const Audio first(AudioData{.path = u"/music/one.mp3"_s,
                                .title = u"One"_s,
                                .durationMs = 61000.0,
                                .artist = u"Band"_s});
    const Audio untitled(AudioData{.path = u"/music/two.mp3"_s, .copyright = u"Label"_s});
    playAll({first, untitled}, u"album"_s);
    EXPECT_EQ(property(u"PlaybackStatus"_s).toString(), u"Playing"_s);
    EXPECT_TRUE(property(u"CanGoNext"_s).toBool());
    // Previous is offered even on the first title of the album.
    EXPECT_TRUE(property(u"CanGoPrevious"_s).toBool());
    QVariantMap shown = metadata();
    EXPECT_EQ(shown.value(u"xesam:title"_s).toString(), u"One"_s);
    EXPECT_EQ(shown.value(u"xesam:artist"_s).toStringList(), QStringList{u"Band"_s});
    // 61000 ms of the audio are 61,000,000 microseconds on the bus.
    EXPECT_EQ(shown.value(u"mpris:length"_s).toLongLong(), 61'000'000);
    const QString firstTrack = shown.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
    EXPECT_TRUE(firstTrack.startsWith(u"/org/brimwell/Tavelune/track/"_s));

    command(u"Next"_s);
    // One open for the album's first title and one for Next make two.
    ASSERT_TRUE(waitUntil([&] { return engine->opened.size() == 2; }, 2s));
    // The second title came without a duration; this gives it one before the positions below are
    // tried.
    Q_EMIT engine->durationChanged(90s);
    shown = metadata();
    EXPECT_EQ(shown.value(u"xesam:title"_s).toString(), u"Tavelune"_s);
    EXPECT_EQ(shown.value(u"xesam:artist"_s).toStringList(), QStringList{u"Label"_s});
    const QString secondTrack = shown.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
    // The track id changes with the title, which is how a late SetPosition for the previous one
    // can be told apart.
    EXPECT_NE(secondTrack, firstTrack);

    // Play while playing does nothing; PlayPause toggles; Stop never reaches the player.
    engine->calls.clear();
    command(u"Play"_s);
    command(u"Stop"_s);
    command(u"PlayPause"_s);
    EXPECT_EQ(engine->calls, QStringList{u"playOrPause"_s});

    // A position for the current track goes through; a stale track or a bad position does not.
    engine->calls.clear();
    // Four attempts, one seek: the first names the title that is over, the second is negative, the
    // third lies far beyond the 90 seconds reported above. Only the last, 2 seconds into the
    // current title, reaches the engine.
    command(u"SetPosition"_s, {QVariant::fromValue(QDBusObjectPath(firstTrack)), 1'000'000LL});
    command(u"SetPosition"_s, {QVariant::fromValue(QDBusObjectPath(secondTrack)), -5LL});
    command(u"SetPosition"_s, {QVariant::fromValue(QDBusObjectPath(secondTrack)),
                               std::numeric_limits<qlonglong>::max()});
    command(u"SetPosition"_s, {QVariant::fromValue(QDBusObjectPath(secondTrack)), 2'000'000LL});
    EXPECT_EQ(engine->calls, QStringList{u"seek:2000000"_s});

    // The end of the last title: Play is offered again, Previous and Next stay.
    signals_.changes.clear();
    Q_EMIT engine->playingChanged(false);
    ASSERT_TRUE(waitUntil([&] { return !signals_.changes.isEmpty(); }, 2s));
    // The answer to a call comes after every signal the service sent before it.
    (void)property(u"PlaybackStatus"_s);
    settle();
    ASSERT_EQ(signals_.changes.size(), 1);  // one announcement for the callback
    // The title is still loaded, so the state is Paused and not Stopped.
    EXPECT_EQ(signals_.changes.first().value(u"PlaybackStatus"_s).toString(), u"Paused"_s);
    EXPECT_TRUE(property(u"CanGoNext"_s).toBool());
    EXPECT_TRUE(property(u"CanGoPrevious"_s).toBool());
}

TEST_F(MediaControlsDBusTest, EpisodeSeeksStayWithinItsLengthAndStationsOfferOnlyPlayPause) {
    // The engine reports the length while the episode opens, before its item exists.
    engine->openMode = FakePlayerEngine::OpenMode::hold;
    // With the open on hold, play() can't finish until completeOpen() is called. It is started as
    // a future because waiting for it here would never end.
    auto playing = startFuture(player->play({episodeAudio(u"Ep"_s, std::nullopt)}, u"pod"_s));
    Q_EMIT engine->durationChanged(60s);
    ASSERT_TRUE(engine->completeOpen());
    ASSERT_TRUE(waitUntil([&] { return playing.isCompleted(); }, 2s));
    Q_EMIT engine->playingChanged(true);
    // The 60 seconds reported during the open have to be kept until the item exists, or the length
    // would be missing here.
    EXPECT_EQ(metadata().value(u"mpris:length"_s).toLongLong(), 60'000'000);
    // A single episode has no neighbours, unlike the album of two above.
    EXPECT_FALSE(property(u"CanGoNext"_s).toBool());
    EXPECT_FALSE(property(u"CanGoPrevious"_s).toBool());

    engine->calls.clear();
    signals_.seeks.clear();
    // Seek is relative to the last reported position. From 55 s, 10 s forward would be 65 s and is
    // held at the length, 60 s; from 4 s, 10 s back would be -6 s and is held at 0. The fake
    // engine only records the seeks, so the test reports the new position of 4 s itself.
    Q_EMIT engine->positionChanged(55s);
    EXPECT_EQ(property(u"Position"_s).toLongLong(), 55'000'000);
    command(u"Seek"_s, {10'000'000LL});
    Q_EMIT engine->positionChanged(4s);
    command(u"Seek"_s, {-10'000'000LL});
    EXPECT_EQ(engine->calls, (QStringList{u"seek:60000000"_s, u"seek:0"_s}));
    // The jump back is announced.
    EXPECT_TRUE(waitUntil([&] { return signals_.seeks.contains(4'000'000); }, 2s));

    // A faster episode: the desktop advances its position at the player's rate.
    EXPECT_EQ(property(u"Rate"_s).toDouble(), 1.0);
    signals_.changes.clear();
    awaitSync(player->setRate(1.5));
    EXPECT_EQ(property(u"Rate"_s).toDouble(), 1.5);
    EXPECT_EQ(property(u"MinimumRate"_s).toDouble(), 1.0);
    EXPECT_EQ(property(u"MaximumRate"_s).toDouble(), 1.5);
    // Other properties may be announced too, so it is enough that one of the recorded changes
    // carries the new rate.
    EXPECT_TRUE(waitUntil(
        [&] {
            return std::any_of(
                signals_.changes.cbegin(), signals_.changes.cend(),
                [](const QVariantMap& c) { return c.value(u"Rate"_s).toDouble() == 1.5; });
        },
        2s));

    // playAll() waits for play() to finish, which it can't do while opens are on hold.
    engine->openMode = FakePlayerEngine::OpenMode::immediate;
    playAll({stationAudio(u"Jazz"_s)}, u"radio"_s);
    EXPECT_EQ(metadata().value(u"xesam:title"_s).toString(), u"Jazz"_s);
    EXPECT_FALSE(property(u"CanGoNext"_s).toBool());
    EXPECT_FALSE(property(u"CanGoPrevious"_s).toBool());
    EXPECT_EQ(property(u"PlaybackStatus"_s).toString(), u"Playing"_s);

    // Stopping drops the display, the player keeps nothing to show.
    awaitSync(player->stop());
    EXPECT_EQ(property(u"PlaybackStatus"_s).toString(), u"Stopped"_s);
    EXPECT_TRUE(metadata().isEmpty());
}

// Separate connections stand in for separate programs, but they share one process id. The first
// takes the default name and the second the same name with the process id added, such as
// ".instance4242". The third would need that very name again, finds it taken, and registerOn()
// throws.
TEST(MprisMediaSessionTest, ASecondInstanceTakesItsOwnNameAndAThirdIsRefused) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    auto first = MprisMediaSession::registerOn(bus.connect(u"first"_s));
    auto second = MprisMediaSession::registerOn(bus.connect(u"second"_s));
    EXPECT_EQ(first->serviceName(), MprisMediaSession::defaultServiceName());
    EXPECT_EQ(second->serviceName(), MprisMediaSession::defaultServiceName() + u".instance"_s +
                                         QString::number(QCoreApplication::applicationPid()));
    // Connected outside the check, so that only registerOn() can satisfy the expected exception.
    QDBusConnection third = bus.connect(u"third"_s);
    EXPECT_THROW(MprisMediaSession::registerOn(third), std::runtime_error);
}

}  // namespace
