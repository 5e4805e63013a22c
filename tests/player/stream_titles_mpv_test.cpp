// Stream titles over real libmpv (no audio output) playing from a loopback radio station.
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/engine/mpv_player_engine.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "player/manager/mpv_metadata_manager.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "settings/settings_test_util.h"
#include "support/audio_fixtures.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Drives the real engine, with playback output switched off, from a station's HTTP response
// through the player service to the title manager and the history. SetUp joins the engine to the
// player parts, registers the settings and the reporter, and opens a state scope over those
// services. The media-controls callback collects the shown items in a list, which the test
// searches while it waits for the engine.
class StreamTitlesMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        MpvEngineOptions options;
        options.audioOutput = u"null"_s;
        options.videoOutput = u"null"_s;
        engine = std::make_shared<MpvPlayerEngine>(options);
        player = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), nullptr);
        awaitSync(player.service->init());
        player.registerAll(services);
        services.registerInstance<SettingsService>(settings.service);
        services.registerInstance<TitleReporter>(reporter);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
        player.service->registerMediaControlsCallBacks(
            {.onMetadata = [this](const Audio& audio, const std::optional<QUrl>&) {
                items << audio;
            }});
    }
    // The service shuts down while the engine still exists. The scope goes before the services it
    // was built over, and the fixture's own hold on the engine is given up last.
    void TearDown() override {
        awaitSync(player.service->shutdown());
        scope.reset();
        services.reset();
        player = {};
        engine.reset();
    }

    QTemporaryDir dir;
    SettingsFixture settings;
    std::shared_ptr<FakeTitleReporter> reporter = std::make_shared<FakeTitleReporter>();
    std::shared_ptr<MpvPlayerEngine> engine;
    PlayerParts player;
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;
    QList<Audio> items;
};

TEST_F(StreamTitlesMpvTest, ACleanedTitleArrivesFromTheStreamUntilThePause) {
    QFile file(AudioFixtures::write(dir.path(), u"stream"_s, FixtureFormat::mp3, {}, 3000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray audio = file.readAll();
    LoopbackHttpServer server;
    // The handler keeps its own copy of the audio bytes, so it does not depend on the local
    // variable. QByteArray shares its data, which makes that copy cheap.
    server.on("GET", u"/live"_s, [audio](const LoopbackRequest& request) {
        return LoopbackResponse::icyStream(request, audio, [](int block) {
            // Integer division keeps a title for 25 blocks: block 24 still gives Song 0, block 25
            // gives Song 1. The reference and the trailing space are there to be cleaned away.
            return u"Artist &amp; Band - Song %1 "_s.arg(block / 25);
        });
    });
    // Read before play, so that the manager already exists when the station starts.
    auto& titles = scope->read(mpvMetadataManagerProvider);
    const Audio station(AudioData{.url = server.url(u"/live"_s).toString(),
                                  .audioType = AudioType::radio,
                                  .title = u"Loopback FM"_s,
                                  .uuid = u"loopback"_s});
    awaitSync(player.service->play({station}, u"stations"_s));

    // An assertion, because the next line dereferences the state.
    ASSERT_TRUE(waitUntil([&] { return titles.state().has_value(); }, 8s));
    const QString title = titles.state()->icyTitle();
    EXPECT_TRUE(title.startsWith(u"Artist & Band - Song "_s)) << title.toStdString();
    EXPECT_FALSE(title.endsWith(u' '));
    EXPECT_EQ(titles.state()->icyName(), u"Loopback FM"_s);
    EXPECT_TRUE(scope->read(mpvMetadataHistoryManagerProvider).getMetadata(title).has_value());
    // The player shows the station itself once the stream is open, which on a loaded machine
    // may come after the first title: look for the title among what was shown.
    auto cleaned = [&] {
        // Searches afresh on each call, since appending to the list can invalidate an iterator
        // kept from an earlier one.
        return std::find_if(items.cbegin(), items.cend(),
                            [](const Audio& item) { return item.artist() == u"Artist & Band"_s; });
    };
    ASSERT_TRUE(waitUntil([&] { return cleaned() != items.cend(); }, 3s));
    EXPECT_TRUE(cleaned()->title()->startsWith(u"Song "_s));

    // Paused, the watch ends after its delay and no further value arrives.
    LogCapture logs;
    // The log capture is already in place here, so the message that ends the watch cannot be
    // missed.
    awaitSync(player.service->pause());
    EXPECT_TRUE(waitUntil([&] { return logs.anyContains(u"Unobserving"_s); }, 3s));
    int late = 0;
    // Connected only after the watch has ended, so titles that arrive during the delay are not
    // counted.
    QObject::connect(engine.get(), &PlayerEngine::metadataChanged, [&] { ++late; });
    // Not a wait for the code: the station keeps sending titles, so showing that none
    // arrives takes time.
    QTest::qWait(1500);
    EXPECT_EQ(late, 0);
}

}  // namespace
