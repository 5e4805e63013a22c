// The bar's play button over the real libmpv (no output) at the end of the queue.
#include "common/view/icons/iconz.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/engine/mpv_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/service/player_service.h"
#include "player/view/play_button.h"
#include "player/view/player_main_controls.h"
#include "player/view/player_view_slots.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Playback here is real: with both outputs set to null the engine still runs through the file, so
// the test waits on conditions with a time limit instead of emitting engine signals itself. Only
// the player's DAO and the secure store are replaced, by a fake and an in-memory one.
class EndOfQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        ServiceRegistry::instance().registerInstance<SettingsService>(settings);
        MpvEngineOptions options;
        options.audioOutput = u"null"_s;
        options.videoOutput = u"null"_s;
        engine = std::make_shared<MpvPlayerEngine>(options);
        const auto parts = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), nullptr);
        service = parts.service;
        awaitSync(service->init());
        parts.registerAll();
        scope = std::make_unique<StateScope>();
        StateScope::setRoot(scope.get());
    }
    void TearDown() override {
        // The root is a raw pointer to the scope, so it is cleared before the scope is destroyed,
        // and the service is shut down only after that. The null check matters because TearDown
        // also runs when an assertion has ended SetUp early, before the service was assigned.
        StateScope::setRoot(nullptr);
        scope.reset();
        if (service) awaitSync(service->shutdown());
        ServiceRegistry::instance().reset();
    }

    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir dir;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<MpvPlayerEngine> engine;
    std::shared_ptr<PlayerService> service;
    std::unique_ptr<StateScope> scope;
};

TEST_F(EndOfQueueTest, AfterTheLastTitleTheBarShowsPlayAndPlayStartsTheTitleAgain) {
    PlayerMainControls row(*scope, true);
    // The row rebuilds its buttons when the player changes: look the button up each time.
    const auto play = [&row]() -> PlayButton* { return row.findChild<PlayButton*>(); };
    // Gives an empty IconData while the row has no button, so a wait can keep polling through a
    // rebuild without dereferencing null.
    const auto glyph = [&play] { return play() ? play()->glyph() : IconData(); };
    ASSERT_NE(play(), nullptr);
    int completions = 0;
    // The flag is added as a number: true counts one completion, false adds nothing.
    QObject::connect(engine.get(), &PlayerEngine::completed,
                     [&](bool done) { completions += done; });

    FixtureTags tags;
    tags.title = u"short"_s;
    const QString path =
        AudioFixtures::write(dir.path(), u"short"_s, FixtureFormat::wav, tags, 1200);
    awaitSync(service->play({Audio(AudioData{.path = path, .title = u"short"_s})}, u"q"_s));
    ASSERT_TRUE(waitUntil([&] { return glyph() == Iconz::pause(); }, std::chrono::seconds(5)));

    // The end is shown at once, not when the engine later happens to pause itself.
    ASSERT_TRUE(waitUntil([&] { return completions == 1; }, std::chrono::seconds(8)));
    // The completion comes from the engine; the row gets time to follow before its glyph is read.
    settle();
    EXPECT_FALSE(service->isPlaying());
    EXPECT_EQ(glyph(), Iconz::playFilled());
    EXPECT_EQ(service->audio()->title(), u"short"_s);  // still the current title

    ASSERT_NE(play(), nullptr);
    play()->click();
    ASSERT_TRUE(waitUntil([&] { return glyph() == Iconz::pause(); }, std::chrono::seconds(5)));
    // The position may be empty, so it is tested before it is dereferenced. A value below 900'000
    // shows that the title restarted instead of staying at its end.
    ASSERT_TRUE(
        waitUntil([&] { return service->position() && service->position()->count() < 900'000; },
                  std::chrono::seconds(5)));
    // From the start to the end again.
    ASSERT_TRUE(waitUntil([&] { return completions == 2; }, std::chrono::seconds(8)));
    // The counter is not reset after the first run, so 2 means exactly one more completion since
    // the click.
    settle();
    EXPECT_EQ(glyph(), Iconz::playFilled());
}

}  // namespace
