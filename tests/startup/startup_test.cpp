/*
 * Runs the app's set-up against fake plugins and checks what it registers, shows and stores. Some
 * tests build a Tavelune root, which runs the set-up and swaps its splash for the app, and wait
 * until its phase is no longer pending; others await the set-up directly, without widgets.
 * Registry and plugin table belong to the process, so both are reset after each test. Whatever
 * should influence the set-up has to be arranged before the root is constructed. Tests that
 * imitate a restart call TearDown() and installPlugins() midway and keep the files in the
 * temporary folder.
 */
#include "adapters/http_client_module.h"
#include "app/app_restart_notifier.h"
#include "app/material_tavelune_app.h"
#include "app/play_anywhere/registry_play_anywhere_sources.h"
#include "app/service_registry_setup.h"
#include "app/splash_screen.h"
#include "app/tavelune.h"
#include "app/window_size_to_settings_listener.h"
#include "common/data/audio.h"
#include "common/persistence/database.h"
#include "common/persistence/database_module.h"
#include "common/service/cover_source.h"
#include "common/service/image_cache.h"
#include "common/view/controls/error_body.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_selection.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "player/engine/player_engine.h"
#include "player/engine/video_controller.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/persistence/database_player_dao.h"
#include "player/persistence/player_dao.h"
#include "player/service/media_controls_handler.h"
#include "player/service/pause_timer.h"
#include "player/service/player_color_tracker.h"
#include "player/service/player_service.h"
#include "player/service/player_state_store.h"
#include "player/service/scrobbling/expose_service.h"
#include "player/service/title_reporter.h"
#include "podcasts/manager/podcast_clean_manager.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/podcast_fixture.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_service.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/online_art_request_queue.h"
#include "radio/service/online_art_service.h"
#include "radio/service/radio_service.h"
#include "settings/manager/settings_manager.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/license_store.h"
#include "settings/service/release_api_client.h"
#include "settings/service/settings_service.h"
#include "settings/view/theme_section.h"
#include "startup_fakes.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the real set-up on the process-wide registry, with fake platform plugins, the
// preferences in a temporary file, the test's temporary database folders and a silent libmpv.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The path stays the same for the whole test, so a second start within it reads what the
        // first one saved.
        prefsPath_ = dir_.filePath(u"preferences.json"_s);
        installPlugins();
    }
    // Also called by tests in mid-run to end one app run, after which the framework calls it once
    // more. It therefore has to work repeatedly and must leave the files alone.
    void TearDown() override {
        ServiceRegistry::instance().reset();
        PlatformPlugins::instance().reset();
        settle();
    }

    // Makes new fakes each time and repoints window_ and preferences_ to them. Hooks, flags and
    // recorded calls of the earlier fakes do not carry over, so a test sets them after this call.
    void installPlugins() {
        auto& plugins = PlatformPlugins::instance();
        plugins.reset();
        window_ = std::make_shared<FakeWindowManager>();
        preferences_ = std::make_shared<FakePreferences>(prefsPath_);
        plugins.registerPlugin<NotificationsPlugin>(u"notifications"_s,
                                                    std::make_shared<FakeNotifier>());
        plugins.registerPlugin<PackageInfoPlugin>(u"package_info"_s,
                                                  std::make_shared<FakePackageInfo>());
        plugins.registerPlugin<PreferencesPlugin>(u"preferences"_s, preferences_);
        plugins.registerPlugin<WindowManagerPlugin>(u"window_manager"_s, window_);
    }

    static ServiceRegistryConfig config() {
        ServiceRegistryConfig c;
        // With libmpv's null outputs the player needs neither a sound device nor a display.
        c.engineOptions.audioOutput = u"null"_s;
        c.engineOptions.videoOutput = u"null"_s;
        c.secureStore = [] { return std::make_shared<InMemorySecureStore>(); };
        // The side panel's release check asks nobody outside.
        c.endpoints.releaseApi = QUrl(u"http://127.0.0.1:9"_s);
        return c;
    }
    static Tavelune::Configure configure() {
        // The configuration is built when the root calls the function, not when configure()
        // returns.
        return [] { return ServiceRegistrySetup::init(ServiceRegistry::instance(), config()); };
    }
    static void waitForPhase(Tavelune& root) {
        // The spy exists before the phase is checked, so no change can slip by between the two.
        // The wait ends on failure as well as on success, and a failed assertion here leaves just
        // this helper; callers therefore check the phase themselves.
        QSignalSpy spy(&root, &Tavelune::phaseChanged);
        if (root.phase() == Tavelune::Phase::pending) {
            ASSERT_TRUE(spy.wait(20000));
        }
    }
    // Reads the order of the awaited steps back from the log. The prefix is 22 characters long, so
    // "Awaiting registration 27: x" is cut to "27: x" and then, at the first colon, to "27".
    // Rewording that log message breaks this parsing.
    QStringList awaitedSteps() const {
        QStringList steps;
        for (const auto& r : *logs_.records)
            if (r.tag == ServiceRegistrySetup::tag &&
                r.message.startsWith(u"Awaiting registration "_s))
                steps << r.message.mid(22).section(u":"_s, 0, 0);
        return steps;
    }

    // Declared first and so destroyed last: the folder is removed after the other members are
    // gone.
    QTemporaryDir dir_;
    QString prefsPath_;
    std::shared_ptr<FakeWindowManager> window_;
    std::shared_ptr<FakePreferences> preferences_;
    // As a Debug build writes them, in every build type.
    LogCapture logs_;
};

TEST_F(StartupTest, SetUpAwaitsItsStepsInOrderShowsTheWindowFirstAndCreatesOnlyWhatItNeeds) {
    auto& registry = ServiceRegistry::instance();
    // Stays empty if the window is never shown, which the test can then tell apart from a window
    // shown without the splash.
    std::optional<bool> splashWhenShown;
    // Looked up when shown: the set-up can reach the window while the root is still being
    // constructed, when its first awaited steps were already done.
    window_->onShow = [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* root = qobject_cast<Tavelune*>(w))
                splashWhenShown = qobject_cast<SplashScreen*>(root->content()) != nullptr;
    };
    Tavelune root(nullptr, configure());
    waitForPhase(root);
    ASSERT_EQ(root.phase(), Tavelune::Phase::ready);

    // The whole list is compared, so an awaited step that is added, dropped or moved has to be
    // changed here too.
    EXPECT_EQ(awaitedSteps(),
              (QStringList{u"5"_s, u"7"_s, u"8"_s, u"9"_s, u"27"_s, u"30"_s, u"32"_s}));
    // The window was made ready and shown before the splash was replaced.
    ASSERT_TRUE(splashWhenShown.has_value());
    EXPECT_TRUE(*splashWhenShown);
    const QStringList& calls = window_->calls;
    EXPECT_LT(calls.indexOf(u"titleBarHidden"_s), calls.indexOf(u"minimumSize 500x700"_s));
    EXPECT_LT(calls.indexOf(u"minimumSize 500x700"_s), calls.indexOf(u"show"_s));
    EXPECT_LT(calls.indexOf(u"show"_s), calls.indexOf(u"focus"_s));
    // The fake starts at 800x600, so the minimum alone takes it to 800x700; without it the height
    // would fall short.
    EXPECT_GE(window_->size().width(), 500);
    EXPECT_GE(window_->size().height(), 700);
    EXPECT_NE(qobject_cast<MaterialTaveluneApp*>(root.content()), nullptr);
    EXPECT_TRUE(StateScope::hasRoot());
    // After the shell's first frame the podcasts only looked at are cleaned up.
    root.show();
    EXPECT_TRUE(waitUntil([] {
        auto& scope = StateScope::root();
        // Checked before the read, because reading would create the manager here and hide that the
        // app had not done so itself.
        if (!scope.contains(podcastCleanManagerProvider)) return false;
        const auto* cleaned = scope.read(podcastCleanManagerProvider).state().valueOrNull();
        // Two levels: the pointer is null until the manager has a value, and that value is itself
        // optional and has to be filled.
        return cleaned && cleaned->has_value();
    }));

    // Awaited registrations give their one object; factories new ones over one database.
    EXPECT_EQ(registry.get<PreferencesStore>(), registry.get<PreferencesStore>());
    EXPECT_EQ(registry.get<WindowManagerPlugin>(), registry.get<WindowManagerPlugin>());
    EXPECT_EQ(registry.get<PackageInfo>()->version, u"1.2.3"_s);
    // No media session is registered here: one warning, and the handler runs without one.
    EXPECT_EQ(registry.get<MediaControlsHandler>(), registry.get<MediaControlsHandler>());
    // Exactly one, although the handler has been looked up repeatedly by now: the warning belongs
    // to its creation, not to each lookup.
    EXPECT_EQ(std::count_if(logs_.records->cbegin(), logs_.records->cend(),
                            [](const LogRecord& r) {
                                return r.tag == MediaControlsHandler::tag &&
                                       r.type == ReportType::warning;
                            }),
              1);
    // Both objects are alive while they are compared, so two separate ones cannot happen to share
    // an address.
    EXPECT_NE(registry.get<PlayerDao>(), registry.get<PlayerDao>());
    EXPECT_NE(registry.get<QNetworkAccessManager>(), registry.get<QNetworkAccessManager>());
    EXPECT_EQ(registry.kindOf<PlayerService>(), ServiceRegistry::Kind::awaitedSingleton);
    // The player's parts come with it, for the managers that follow only one of them.
    EXPECT_EQ(registry.kindOf<PlayerStateStore>(), ServiceRegistry::Kind::awaitedSingleton);
    EXPECT_EQ(registry.kindOf<PlayerColorTracker>(), ServiceRegistry::Kind::awaitedSingleton);
    EXPECT_EQ(registry.kindOf<PauseTimer>(), ServiceRegistry::Kind::awaitedSingleton);
    EXPECT_EQ(registry.kindOf<VideoController>(), ServiceRegistry::Kind::factory);
    // A station's announced titles are reported through the player's own reporter.
    EXPECT_TRUE(registry.isRegistered<TitleReporter>());
}

TEST_F(StartupTest, OnlyTheDatabaseAndTheCoverServiceAreBuiltDuringTheSetUp) {
    auto& registry = ServiceRegistry::instance();
    // Awaits the set-up without a root widget, so no view can ask for a lazy service before the
    // checks below.
    awaitSync(ServiceRegistrySetup::init(registry, config()));
    // Of the lazy singletons registered so far, the player's lookups build these two.
    EXPECT_TRUE(registry.isCreated<Database>());
    EXPECT_TRUE(registry.isCreated<LocalCoverService>());
    EXPECT_TRUE(registry.isCreated<CoverSource>());
    // The image cache comes with the first picture shown.
    EXPECT_FALSE(registry.isCreated<ImageCache>());
    EXPECT_FALSE(registry.isCreated<SettingsService>());
    EXPECT_FALSE(registry.isCreated<ExposeService>());
    EXPECT_FALSE(registry.isCreated<LocalAudioService>());
    EXPECT_FALSE(registry.isCreated<PodcastService>());
    EXPECT_EQ(registry.kindOf<PodcastDao>(), ServiceRegistry::Kind::factory);
    EXPECT_EQ(registry.kindOf<PodcastService>(), ServiceRegistry::Kind::lazySingleton);
    EXPECT_TRUE(registry.isCreated<WindowSizeToSettingsListener>());
    // The radio opens no connection before its first call.
    EXPECT_EQ(registry.kindOf<RadioService>(), ServiceRegistry::Kind::lazySingleton);
    EXPECT_FALSE(registry.isCreated<RadioService>());
    // The lookups start after the last isCreated check, since a lookup can itself build lazy
    // singletons and would spoil the result.
    EXPECT_NE(registry.get<RadioDao>(), registry.get<RadioDao>());
    // A cover-art service per lookup; their recording searches share one queue.
    EXPECT_NE(registry.get<OnlineArtService>(), registry.get<OnlineArtService>());
    EXPECT_EQ(registry.kindOf<OnlineArtRequestQueue>(), ServiceRegistry::Kind::lazySingleton);
}

// The podcast service's downloads index, answering one file for every episode.
class OneFileDownloadIndex : public DownloadIndex {
public:
    explicit OneFileDownloadIndex(QString file) : file_(std::move(file)) {}
    QCoro::Task<void> addDownload(QString, QString, QString) override { co_return; }
    QCoro::Task<void> removeDownload(QString, QString) override { co_return; }
    QCoro::Task<void> removeAllDownloads() override { co_return; }
    QCoro::Task<void> loadDownloads() override { co_return; }
    // The episode is ignored, even an absent one. The answer is the given path whether or not such
    // a file exists.
    std::optional<QString> getDownloadPath(const std::optional<Audio>&) override { return file_; }

private:
    QString file_;
};

TEST_F(StartupTest, ThePlayerStreamsEpisodesUntilTheDownloadsAreKnownThenOpensTheFile) {
    auto& registry = ServiceRegistry::instance();
    awaitSync(ServiceRegistrySetup::init(registry, config()));
    EXPECT_EQ(registry.kindOf<DownloadService>(), ServiceRegistry::Kind::lazySingleton);
    // Two registered types lead to one object: the player asks the narrow interface and reaches
    // the same service that manages the downloads.
    EXPECT_EQ(registry.get<DownloadPathSource>(), registry.get<DownloadService>());
    auto player = registry.get<PlayerService>();
    const Audio episode(AudioData{
        .url = u"http://127.0.0.1:1/e.mp3"_s, .audioType = AudioType::podcast, .title = u"e"_s});
    // Opening fails in both rounds, as the address does not answer and the file is not created by
    // this test. The error is swallowed because the player has recorded its choice by then, and
    // the checks look at that choice alone.
    const auto play = [&] {
        try {
            awaitSync(player->play({episode}, u"feed"_s));
        } catch (const std::exception&) {
            // Nothing answers there; what the player chose to open is what counts.
        }
    };
    play();
    ASSERT_TRUE(player->audio());
    // No path yet: without a registered download index the episode keeps just its address.
    EXPECT_FALSE(player->audio()->path());

    const QString file = dir_.filePath(u"e.mp3"_s);
    // Registered after the player was built and had already played once. The second play finds the
    // file only if the index is looked up at play time instead of being remembered from the start.
    registry.registerInstance<DownloadIndex>(std::make_shared<OneFileDownloadIndex>(file));
    play();
    EXPECT_EQ(player->audio()->path(), file);
}

TEST_F(StartupTest, APodcastPagesPlayButtonFindsTheEpisodesOfItsFeed) {
    auto& registry = ServiceRegistry::instance();
    awaitSync(ServiceRegistrySetup::init(registry, config()));
    LoopbackHttpServer server;
    server.on("GET", u"/feed.xml"_s, LoopbackResponse::xml(threeItemFeed()));
    // Gets no services passed in, so the set-up above has to be finished before it is asked for
    // episodes.
    RegistryPlayAnywhereSources sources;
    const auto episodes = awaitSync(sources.findEpisodes(server.url(u"/feed.xml"_s).toString()));
    EXPECT_EQ(episodes.size(), 2);
}

TEST_F(StartupTest, EveryHttpClientHasATransferTimeout) {
    awaitSync(ServiceRegistrySetup::init(ServiceRegistry::instance(), config()));
    auto client = ServiceRegistry::instance().get<QNetworkAccessManager>();
    EXPECT_EQ(client->transferTimeout(), int(HttpClientModule::transferTimeout.count()));
    // Qt takes a timeout of zero as none at all, so the comparison above would also pass if the
    // constant were zero.
    EXPECT_GT(client->transferTimeout(), 0);
}

TEST_F(StartupTest, AFailedAwaitedStepLeavesTheErrorSplashAndNoLaterRegistration) {
    // Set before the root is constructed, because the set-up may already run inside its
    // constructor.
    preferences_->fail = true;
    Tavelune root(nullptr, configure());
    waitForPhase(root);
    ASSERT_EQ(root.phase(), Tavelune::Phase::failed);
    auto* splash = qobject_cast<SplashScreen*>(root.content());
    ASSERT_NE(splash, nullptr);
    auto* body = qobject_cast<ErrorBody*>(splash->body());
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->messageText().contains(u"preferences store unavailable"_s))
        << body->messageText().toStdString();
    EXPECT_TRUE(body->buttons().isEmpty());
    // Looks at the actual child widgets as well, beyond the list the body reports.
    EXPECT_TRUE(body->findChildren<QAbstractButton*>().isEmpty());
    auto& registry = ServiceRegistry::instance();
    // The registrations divide at the failed step: the package info came before the preferences
    // and stays, while the window manager and the player would have come after them and are
    // missing.
    EXPECT_TRUE(registry.isRegistered<PackageInfo>());
    EXPECT_FALSE(registry.isRegistered<PreferencesStore>());
    EXPECT_FALSE(registry.isRegistered<WindowManagerPlugin>());
    EXPECT_FALSE(registry.isRegistered<PlayerService>());
    EXPECT_FALSE(window_->visible_);
    // A restart key keeps the error splash.
    appRestartNotifier().restart();
    EXPECT_NE(qobject_cast<SplashScreen*>(root.content()), nullptr);
}

TEST_F(StartupTest, ARestartKeyRebuildsTheContentButNeverTheSetUp) {
    int runs = 0;
    // Holds the set-up in its pending phase until the test completes it. Like runs, it is declared
    // before the root, because the coroutine refers to both and the root is destroyed first.
    Completer<void> gate;
    Tavelune root(nullptr, [&]() -> QCoro::Task<void> {
        ++runs;
        co_await gate.future();
        co_await ServiceRegistrySetup::init(ServiceRegistry::instance(), config());
    });
    // A restart while the set-up is pending must neither replace the splash nor start a second
    // run.
    appRestartNotifier().restart();
    EXPECT_NE(qobject_cast<SplashScreen*>(root.content()), nullptr);
    gate.complete();
    waitForPhase(root);
    ASSERT_EQ(root.phase(), Tavelune::Phase::ready);
    QWidget* first = root.content();
    StateScope* scope = root.scope();
    appRestartNotifier().restart();
    // The old pointer is just compared, not used, as the widget behind it may be gone.
    EXPECT_NE(root.content(), first);
    EXPECT_NE(qobject_cast<MaterialTaveluneApp*>(root.content()), nullptr);
    EXPECT_EQ(root.scope(), scope);
    // Still one run after two restarts, one while pending and one when ready.
    EXPECT_EQ(runs, 1);
}

TEST_F(StartupTest, ChoosingAnIconSetRebuildsTheViewsWhileManagersKeepTheirState) {
    Tavelune root(nullptr, configure());
    waitForPhase(root);
    ASSERT_EQ(root.phase(), Tavelune::Phase::ready);
    QWidget* first = root.content();
    StateScope* scope = root.scope();
    // Both values differ from what the checks below would find in a fresh scope or after a reset,
    // so keeping and resetting can be told apart.
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    scope->read(settingsScrollIndexProvider).set(5);
    // Owned by the old content and deleted along with it, so the section must not be touched once
    // the rebuild has happened.
    auto* section = new ThemeSection(*scope, first);
    // Another set than the one shown, whichever that is.
    section->chooseIconSet(section->iconSetButton()->text() == ThemeSection::iconSetName(2) ? 0
                                                                                            : 2);
    ASSERT_TRUE(waitUntil([&] { return root.content() != first; }));
    EXPECT_EQ(root.scope(), scope);
    EXPECT_TRUE(scope->read(fullWindowModeManagerProvider).state());
    // The 5 set above is back to 0 although the scope is the same. The list position is reset on
    // purpose with the change, while the full-window state beside it survives.
    EXPECT_EQ(scope->read(settingsScrollIndexProvider).state(), 0);
    auto& registry = ServiceRegistry::instance();
    // Asks whether a value was stored, not which one, because the chosen set depends on the one
    // shown at the start.
    ASSERT_TRUE(waitUntil(
        [&] { return registry.get<SettingsService>()->getInt(u"iconSetIndex"_s).has_value(); }));
    // The release client is new on every lookup; the licences wait for their dialog.
    EXPECT_NE(registry.get<ReleaseApiClient>(), registry.get<ReleaseApiClient>());
    EXPECT_EQ(registry.kindOf<LicenseStore>(), ServiceRegistry::Kind::lazySingleton);
    EXPECT_FALSE(registry.isCreated<LicenseStore>());
}

TEST_F(StartupTest, AThemeIndexOutOfRangeFollowsTheSystem) {
    struct Case {
        qint64 stored;
        ThemeMode mode;
    };
    // The last value is 2^32 + 1. Cut to 32 bits it would become 1 and select the light theme, so
    // the range has to be checked on the full 64-bit number.
    const QList<Case> cases{{1, ThemeMode::light},
                            {2, ThemeMode::dark},
                            {3, ThemeMode::system},
                            {-1, ThemeMode::system},
                            {4294967297LL, ThemeMode::system}};
    for (const Case& c : cases) {
        // Each case starts without the file of the one before. In the first round there is nothing
        // to remove, and the failed removal does not matter.
        QFile::remove(prefsPath_);
        {
            auto prefs = awaitSync(PreferencesStore::load(prefsPath_));
            // Awaited, and its store dropped with the block, before the root loads the same file.
            awaitSync(prefs->set(u"themeIndex"_s, c.stored));
        }
        {
            // Gone before the registry is reset, as at the end of every other test: its pages
            // would otherwise meet the lists that arrive meanwhile without their services.
            Tavelune root(nullptr, configure());
            waitForPhase(root);
            auto* app = qobject_cast<MaterialTaveluneApp*>(root.content());
            // Also covers a failed set-up, where the content would still be the splash and the
            // cast would give null.
            ASSERT_NE(app, nullptr);
            EXPECT_EQ(ThemeSelection::mode(app->themeController().inputs()), c.mode) << c.stored;
        }
        // Ends this app run and installs new fakes for the next case; after the last one it leaves
        // a state that the framework's own TearDown() can reset again.
        TearDown();
        installPlugins();
    }
}

TEST_F(StartupTest, AThemeChangeFadesTheShownWindowFromItsOldLook) {
    Tavelune root(nullptr, configure());
    waitForPhase(root);
    ASSERT_EQ(root.phase(), Tavelune::Phase::ready);
    auto* app = qobject_cast<MaterialTaveluneApp*>(root.content());
    ASSERT_NE(app, nullptr);
    root.resize(800, 700);
    root.show();
    // Searches anew on each call, since the overlay comes and goes with the fade and a kept
    // pointer could dangle.
    auto overlay = [&] { return root.findChild<QWidget*>(u"themeFadeOverlay"_s); };
    // Looked at as soon as the new theme is applied: the fade runs on the real clock.
    std::optional<QRect> overlaid;
    // Slots run in the order of their connection, so this one follows those the app connected to
    // the signal while it was built. The root as context object ends the connection when it is
    // destroyed.
    QObject::connect(&app->themeController(), &ThemeController::themeChanged, &root, [&] {
        if (QWidget* w = overlay()) overlaid = w->geometry();
    });
    // Goes through the settings manager instead of the controller, so the path from the stored
    // setting to the theme is tested too.
    awaitSync(StateScope::root().read(settingsIntManagerProvider(u"themeIndex"_s)).set(2));
    // An overlay that was not there leaves the optional empty, which fails this comparison as
    // well. Its geometry is relative to its parent and has to cover the whole root.
    EXPECT_EQ(overlaid, root.rect());
    EXPECT_TRUE(waitUntil([&] { return overlay() == nullptr; }, std::chrono::seconds(2)));
}

TEST_F(StartupTest, ClosingStoresTheSizeAndTheNextStartReopensAtIt) {
    // A saved audio, restored before the first page.
    {
        // Written through a database handle of the test's own before the app starts; the block
        // drops the handle and the DAO first.
        auto database = DatabaseModule::database();
        DatabasePlayerDao dao(database);
        PlayerStateRecord state;
        state.audioJson =
            QString::fromUtf8(Audio::withoutMetadata(dir_.filePath(u"song.mp3"_s)).toJson());
        awaitSync(dao.setPlayerState(state));
    }
    {
        Tavelune root(nullptr, configure());
        waitForPhase(root);
        ASSERT_EQ(root.phase(), Tavelune::Phase::ready);
        auto player = ServiceRegistry::instance().get<PlayerService>();
        ASSERT_TRUE(player->audio().has_value());
        EXPECT_EQ(player->audio()->path(), dir_.filePath(u"song.mp3"_s));

        // Set on the field, so the fake neither clamps nor records it. Both sides lie above the
        // 500x700 minimum, which therefore cannot alter the size when it is restored.
        window_->size_ = QSize(1013, 771);
        window_->sendClose();
        // The event merely starts the closing. Waiting for its end makes sure that the size is
        // stored and the window destroyed before the checks and the second start.
        awaitSync(ServiceRegistry::instance().get<WindowSizeToSettingsListener>()->closed());
        EXPECT_EQ(window_->destroyed, 1);
        EXPECT_FALSE(window_->visible_);
    }
    // Imitates a new process: services and fakes are replaced, and the preferences file is what
    // carries the size across.
    TearDown();
    installPlugins();
    Tavelune root(nullptr, configure());
    waitForPhase(root);
    ASSERT_EQ(root.phase(), Tavelune::Phase::ready);
    // This list belongs to the new fake, which began at 800x600, so the entry can come from the
    // second start alone. The entry shows the size requested and the check below the size that
    // resulted.
    EXPECT_TRUE(window_->calls.contains(u"setSize 1013x771"_s))
        << window_->calls.join(u", "_s).toStdString();
    EXPECT_EQ(window_->size(), QSize(1013, 771));
}

}  // namespace
