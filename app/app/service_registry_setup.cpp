#include "app/service_registry_setup.h"

#include "adapters/app_info_module.h"
#include "adapters/desktop_notifier_module.h"
#include "adapters/http_client_module.h"
#include "adapters/media_controls_module.h"
#include "adapters/player_engine_module.h"
#include "adapters/preferences_module.h"
#include "adapters/window_control_module.h"
#include "app/app_wipe_steps.h"
#include "app/window_size_to_settings_listener.h"
#include "common/persistence/database.h"
#include "common/persistence/database_module.h"
#include "common/service/cover_source.h"
#include "common/service/image_cache.h"
#include "custom_content/service/custom_content_service.h"
#include "external_path/service/external_path_service.h"
#include "external_path/service/secure_bookmark_service.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/persistence/library_tag_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "local_audio/service/local_cover_source.h"
#include "lyrics/service/local_lyrics_service.h"
#include "lyrics/service/online_lyrics_service.h"
#include "notifications/service/notifications_service.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/plugins/bookmarks_plugin.h"
#include "platform/plugins/notifications_plugin.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/window_manager_plugin.h"
#include "platform/state/state_scope.h"
#include "player/engine/player_engine.h"
#include "player/engine/video_controller.h"
#include "player/persistence/database_player_dao.h"
#include "player/service/media_controls_handler.h"
#include "player/service/pause_timer.h"
#include "player/service/player_color_tracker.h"
#include "player/service/player_service.h"
#include "player/service/player_state_store.h"
#include "player/service/scrobbling/expose_service.h"
#include "player/service/scrobbling/lastfm_service.h"
#include "player/service/scrobbling/listen_brainz_service.h"
#include "player/service/scrobbling/scrobbling_options.h"
#include "player/service/title_reporter.h"
#include "podcasts/manager/podcast_feed_managers.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_download_index.h"
#include "podcasts/service/podcast_episode_source.h"
#include "podcasts/service/podcast_service.h"
#include "radio/data/radio_options.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/online_art_request_queue.h"
#include "radio/service/online_art_service.h"
#include "radio/service/radio_service.h"
#include "settings/service/keychain_secure_store.h"
#include "settings/service/license_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/release_api_client.h"
#include "settings/service/settings_service.h"

#include <QNetworkAccessManager>

using namespace Qt::StringLiterals;

const QString ServiceRegistrySetup::tag = u"ServiceRegistry"_s;

namespace {
using Kind = ServiceRegistry::Kind;

// One awaited registration: logged, awaited, registered; its failure ends the set-up.
template <typename T>
QCoro::Task<std::shared_ptr<T>> awaitedStep(
    ServiceRegistry& registry, int number, QString name, Kind kind,
    std::function<QCoro::Task<std::shared_ptr<T>>()> build) {
    Logger::i(u"Awaiting registration "_s + QString::number(number) + u": "_s + name,
              ServiceRegistrySetup::tag);
    auto registering = registry.registerAwaited<T>(kind, std::move(build));
    co_return co_await std::move(registering);
}

// The player is built before the downloads are registered: it asks them at each episode it
// opens, and streams while there are none.
class RegisteredDownloadPathSource : public DownloadPathSource {
public:
    explicit RegisteredDownloadPathSource(ServiceRegistry* registry) : registry_(registry) {}
    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override {
        if (!registry_->isRegistered<DownloadService>()) return std::nullopt;
        return registry_->get<DownloadService>()->getDownloadPath(audio);
    }

private:
    ServiceRegistry* registry_;
};

// The scrobbling services, and the settings and credentials they read, are built at the
// first report rather than during start-up.
class RegisteredTitleReporter : public TitleReporter {
public:
    explicit RegisteredTitleReporter(ServiceRegistry* registry) : registry_(registry) {}
    QCoro::Task<void> exposeTitleOnline(QString artist, QString title) override {
        return registry_->get<ExposeService>()->exposeTitleOnline(std::move(artist),
                                                                  std::move(title));
    }

private:
    ServiceRegistry* registry_;
};

// 1-4: the outside folders, the lyrics files, the network and the release API.
void registerPathsAndNetwork(ServiceRegistry* r, const ServiceRegistryConfig& config) {
    const auto httpClientModule = std::make_shared<HttpClientModule>();

    // 1 every lookup gives the same object.
    {
        const auto externalPaths = std::make_shared<ExternalPathService>();
        r->registerFactory<ExternalPathService>([externalPaths] { return externalPaths; });
    }

    // 2
    r->registerFactory<LocalLyricsService>([] { return std::make_shared<LocalLyricsService>(); });

    // 3
    r->registerFactory<QNetworkAccessManager>(
        [httpClientModule] { return httpClientModule->client(); });

    // 4 A new anonymous client on every lookup.
    r->registerFactory<ReleaseApiClient>([r, base = config.endpoints.releaseApi] {
        return std::make_shared<ReleaseApiClient>(r->get<QNetworkAccessManager>(), base);
    });
}

// 5-9: the platform's plugins, awaited in turn, and the video controller; the window shows
// last.
QCoro::Task<void> awaitPlatformPlugins(ServiceRegistry& registry, MpvEngineOptions engineOptions) {
    ServiceRegistry* r = &registry;
    const auto desktopNotifierModule = std::make_shared<DesktopNotifierModule>();
    const auto playerEngineModule = std::make_shared<PlayerEngineModule>(std::move(engineOptions));
    const auto appInfoModule = std::make_shared<AppInfoModule>();
    const auto preferencesModule = std::make_shared<PreferencesModule>();
    const auto windowControlModule = std::make_shared<WindowControlModule>();

    // 5
    {
        std::function<QCoro::Task<std::shared_ptr<NotificationsPlugin>>()> build =
            [desktopNotifierModule] { return desktopNotifierModule->create(); };
        auto step = awaitedStep<NotificationsPlugin>(registry, 5, u"desktop notifier"_s,
                                                     Kind::awaitedFactory, std::move(build));
        co_await std::move(step);
    }

    // 6 the video controller: a new engine on every lookup.
    r->registerFactory<VideoController>(
        [playerEngineModule] { return playerEngineModule->videoController(); });

    // 7
    {
        std::function<QCoro::Task<std::shared_ptr<PackageInfo>>()> build = [appInfoModule] {
            return appInfoModule->info();
        };
        auto step = awaitedStep<PackageInfo>(registry, 7, u"application information"_s,
                                             Kind::awaitedFactory, std::move(build));
        co_await std::move(step);
    }

    // 8
    {
        std::function<QCoro::Task<std::shared_ptr<PreferencesStore>>()> build =
            [preferencesModule] { return preferencesModule->preferences(); };
        auto step = awaitedStep<PreferencesStore>(registry, 8, u"preferences store"_s,
                                                  Kind::awaitedFactory, std::move(build));
        co_await std::move(step);
    }

    // 9 the window is made ready and shown here.
    {
        std::function<QCoro::Task<std::shared_ptr<WindowManagerPlugin>>()> build =
            [windowControlModule] { return windowControlModule->create(); };
        auto step = awaitedStep<WindowManagerPlugin>(registry, 9, u"window-control client"_s,
                                                     Kind::awaitedFactory, std::move(build));
        co_await std::move(step);
    }
}

// 10-12: the licences, the database, and the cover art found online for recordings.
void registerStoresAndOnlineArt(ServiceRegistry* r, const ServiceRegistryConfig& config) {
    // 10 Filled the first time the licences dialog opens.
    r->registerLazySingleton<LicenseStore>([] { return std::make_shared<LicenseStore>(); });

    // 11
    r->registerLazySingleton<Database>([] { return DatabaseModule::database(); });

    // 12 A new service on every lookup; the recording searches of all of them share one queue.
    r->registerLazySingleton<OnlineArtRequestQueue>(
        [] { return std::make_shared<OnlineArtRequestQueue>(); });
    r->registerFactory<OnlineArtService>([r, radio = RadioOptions{.endpoints = config.endpoints}] {
        return std::make_shared<OnlineArtService>(r->get<QNetworkAccessManager>(),
                                                  r->get<OnlineArtRequestQueue>(), radio);
    });
}

// 13-17: the DAOs over the database, and the radio service over its DAO.
void registerDaosAndRadio(ServiceRegistry* r, const ServiceRegistryConfig& config) {
    // 13
    r->registerFactory<PlayerDao>(
        [r] { return std::make_shared<DatabasePlayerDao>(r->get<Database>()); });

    // 14
    r->registerFactory<PodcastDao>(
        [r] { return std::make_shared<PodcastDao>(r->get<Database>()); });

    // 15
    r->registerFactory<RadioDao>([r] { return std::make_shared<RadioDao>(r->get<Database>()); });

    // 16 lives for the process; opens no connection until its first directory call.
    r->registerLazySingleton<RadioService>(
        [r, radio = RadioOptions{.endpoints = config.endpoints}] {
            return std::make_shared<RadioService>(r->get<RadioDao>(),
                                                  r->get<QNetworkAccessManager>(), radio);
        });

    // 17 The library's DAOs, one per job; the queries are one for all, so that the reads a
    // grid's cells ask for in one turn are gathered into one query.
    r->registerFactory<LibraryImportDao>(
        [r] { return std::make_shared<LibraryImportDao>(r->get<Database>()); });
    r->registerLazySingleton<LibraryQueryDao>(
        [r] { return std::make_shared<LibraryQueryDao>(r->get<Database>()); });
    r->registerFactory<LibraryCollectionsDao>(
        [r] { return std::make_shared<LibraryCollectionsDao>(r->get<Database>()); });
    r->registerFactory<LibraryCoverDao>(
        [r] { return std::make_shared<LibraryCoverDao>(r->get<Database>()); });
    r->registerFactory<LibraryTagDao>(
        [r] { return std::make_shared<LibraryTagDao>(r->get<Database>()); });
}

// 18-20: the settings, the notifications, and the covers of the library and the network.
void registerSettingsNotificationsAndCovers(ServiceRegistry* r,
                                            const ServiceRegistryConfig& config) {
    const auto secureStore = config.secureStore ? config.secureStore : [] {
        return std::make_shared<KeychainSecureStore>();
    };

    // 18 The credentials load right after it is built; until then they read as unset.
    r->registerLazySingleton<SettingsService>([r, secureStore] {
        auto service = std::make_shared<SettingsService>(r->get<PreferencesStore>(), secureStore());
        // The load keeps the service alive until it ends.
        auto loading = [](std::shared_ptr<SettingsService> s) -> QCoro::Task<void> {
            auto init = s->init();
            co_await std::move(init);
        }(service);
        detachLogged(std::move(loading), u"SettingsService"_s);
        return service;
    });

    // 19
    r->registerLazySingleton<NotificationsService>(
        [r] { return std::make_shared<NotificationsService>(r->get<NotificationsPlugin>()); });

    // 20
    r->registerLazySingleton<LocalCoverService>(
        [r] { return std::make_shared<LocalCoverService>(r->get<LibraryCoverDao>()); });
    // The library's covers as the player and the image cache see them.
    r->registerLazySingleton<CoverSource>(
        [r] { return std::make_shared<LocalCoverSource>(r->get<LocalCoverService>()); });
    // The network picture cache; the first view with a picture makes it.
    r->registerLazySingleton<ImageCache>(
        [r] { return std::make_shared<ImageCache>(ImageCache::Options{}, r->get<CoverSource>()); });
}

// 21-25: the online lyrics, the scrobbling services and what reports to them, and the
// bookmarks that keep access to outside folders.
void registerLyricsScrobblingAndBookmarks(ServiceRegistry* r, const ServiceRegistryConfig& config) {
    // 21 A new service for every lookup, with its own client.
    r->registerFactory<OnlineLyricsService>([r, base = config.endpoints.lrcLib] {
        return std::make_shared<OnlineLyricsService>(r->get<QNetworkAccessManager>(),
                                                     r->get<LibraryTagDao>(), base);
    });

    // 22, 23 Build nothing until the first report or the settings page asks.
    const ScrobblingOptions scrobbling{.endpoints = config.endpoints};
    r->registerLazySingleton<LastfmService>([r, options = scrobbling] {
        return std::make_shared<LastfmService>(r->get<SettingsService>(),
                                               r->get<QNetworkAccessManager>(), options);
    });
    r->registerLazySingleton<ListenBrainzService>([r, options = scrobbling] {
        return std::make_shared<ListenBrainzService>(r->get<SettingsService>(),
                                                     r->get<QNetworkAccessManager>(), options);
    });

    // 24 Without the host's plugin each restore and save is logged as failed.
    r->registerLazySingleton<SecureBookmarkService>([r] {
        auto& plugins = PlatformPlugins::instance();
        auto plugin = plugins.has<BookmarksPlugin>() ? plugins.get<BookmarksPlugin>() : nullptr;
        return std::make_shared<SecureBookmarkService>(r->get<SettingsService>(),
                                                       std::move(plugin));
    });

    // 25
    r->registerLazySingleton<ExposeService>([r] {
        return std::make_shared<ExposeService>(r->get<LastfmService>(),
                                               r->get<ListenBrainzService>());
    });
}

// The podcasts, with the downloads' index and the episodes a podcast page plays.
void registerPodcasts(ServiceRegistry* r, const ServiceRegistryConfig& config) {
    // 26 Built without I/O.
    r->registerLazySingleton<PodcastService>([r, endpoints = config.endpoints] {
        return std::make_shared<PodcastService>(r->get<PodcastDao>(), r->get<SettingsService>(),
                                                r->get<QNetworkAccessManager>(),
                                                PodcastServiceOptions{.endpoints = endpoints});
    });
    // The downloads keep their index in the podcast service.
    r->registerLazySingleton<DownloadIndex>(
        [r] { return std::make_shared<PodcastDownloadIndex>(*r); });
    // A podcast page's play button plays its stored episodes.
    r->registerLazySingleton<PlayAnywhereEpisodeSource>(
        [r] { return std::make_shared<PodcastEpisodeSource>(r->get<PodcastService>()); });
}

// The player, with its state store, colours and pause timer.
QCoro::Task<void> awaitPlayer(ServiceRegistry& registry) {
    ServiceRegistry* r = &registry;
    // 27 The saved player state is restored here, before the first page.
    std::function<QCoro::Task<std::shared_ptr<PlayerService>>()> build =
        [r]() -> QCoro::Task<std::shared_ptr<PlayerService>> {
        // The engine's library (some 190 shared libraries) loads after the first page
        // (Tavelune asks the player to load it), or at the first title played if sooner:
        // while the loader is busy no thread can start, and the first page starts some.
        auto videoController = r->get<VideoController>();
        auto engine = videoController->engine();
        auto covers = r->get<CoverSource>();
        // The parts share the player's engine: each lookup of PlayerEngine gives a new one.
        auto store = std::make_shared<PlayerStateStore>(r->get<PlayerDao>());
        auto colors = std::make_shared<PlayerColorTracker>(covers);
        auto pauseTimer = std::make_shared<PauseTimer>(engine);
        // A downloaded episode plays from its file.
        auto downloads = std::make_shared<RegisteredDownloadPathSource>(r);
        auto reporter = std::make_shared<RegisteredTitleReporter>(r);
        // The stream titles a station announces are reported the same way.
        r->registerInstance<TitleReporter>(reporter);
        auto player = std::make_shared<PlayerService>(std::move(engine), store, colors, pauseTimer,
                                                      std::move(reporter), std::move(covers),
                                                      std::move(downloads));
        player->setVideoController(std::move(videoController));
        co_await player->init();
        r->registerInstance<PlayerStateStore>(store, Kind::awaitedSingleton);
        r->registerInstance<PlayerColorTracker>(colors, Kind::awaitedSingleton);
        r->registerInstance<PauseTimer>(pauseTimer, Kind::awaitedSingleton);
        co_return player;
    };
    auto step = awaitedStep<PlayerService>(registry, 27, u"PlayerService"_s, Kind::awaitedSingleton,
                                           std::move(build));
    co_await std::move(step);
}

// 28-29: the library and the imports of collections.
void registerLibraryAndImports(ServiceRegistry* r) {
    // 28 (it looks the cover service up first, without keeping it; the player shows the
    // saved tags of what it plays)
    r->registerLazySingleton<LocalAudioService>([r] {
        r->get<LocalCoverService>();
        auto settings = r->get<SettingsService>();
        auto service =
            std::make_shared<LocalAudioService>(r->get<LibraryImportDao>(), std::move(settings),
                                                LocalAudioScanner(), r->get<LibraryTagDao>());
        service->setTagsSavedHook([r](const Audio& changed) {
            if (auto player = r->find<PlayerService>()) player->updateAudio(changed);
        });
        return service;
    });

    // 29 An import's new subscriptions load again wherever they are shown.
    r->registerLazySingleton<CustomContentService>([r] {
        CustomContentService::SubscribedHook reload = [](const QStringList& feedUrls) {
            if (!StateScope::hasRoot()) return;
            StateScope& scope = StateScope::root();
            for (const QString& feedUrl : feedUrls) invalidatePodcastFeedManagers(scope, feedUrl);
            scope.invalidate(subscribedPodcastsManagerProvider);
        };
        return std::make_shared<CustomContentService>(
            r->get<ExternalPathService>(), r->get<LibraryCollectionsDao>(),
            r->get<LibraryQueryDao>(), r->get<PodcastService>(), r->get<PodcastDao>(),
            r->get<RadioService>(), r->get<RadioDao>(), std::move(reload));
    });
}

// The system's media controls over the player.
QCoro::Task<void> awaitMediaControls(ServiceRegistry& registry) {
    ServiceRegistry* r = &registry;
    const auto mediaControlsModule = std::make_shared<MediaControlsModule>();
    // 30 Without a session the player runs without the system's controls.
    std::function<QCoro::Task<std::shared_ptr<MediaControlsHandler>>()> build =
        [r, mediaControlsModule] { return mediaControlsModule->handler(r->get<PlayerService>()); };
    auto step = awaitedStep<MediaControlsHandler>(registry, 30, u"MediaControlsHandler"_s,
                                                  Kind::awaitedFactory, std::move(build));
    co_await std::move(step);
}

// The downloads, and the steps of the reset that empties every store.
void registerDownloadsAndWipe(ServiceRegistry* r) {
    // 31 The player finds the downloaded files through this service.
    r->registerLazySingleton<DownloadService>([r] {
        auto settings = r->get<SettingsService>();
        DownloadService::BookmarkSaver saveBookmark = [r](QString path, QString key) {
            return r->get<SecureBookmarkService>()->saveBookmarkFor(std::move(path),
                                                                    std::move(key));
        };
        DownloadService::IndexLookup index = [r]() -> std::shared_ptr<DownloadIndex> {
            return r->find<DownloadIndex>();
        };
        return std::make_shared<DownloadService>(r->get<ExternalPathService>(), settings,
                                                 r->get<QNetworkAccessManager>(),
                                                 std::move(saveBookmark), std::move(index));
    });
    r->registerFactory<DownloadPathSource>([r] { return r->get<DownloadService>(); });
    // The reset empties the stores through these steps.
    r->registerLazySingleton<WipeSteps>([r] { return std::make_shared<AppWipeSteps>(*r); });
}

// The listener that keeps the window's size in the preferences.
QCoro::Task<void> awaitWindowSizeListener(ServiceRegistry& registry) {
    ServiceRegistry* r = &registry;
    // 32
    std::function<QCoro::Task<std::shared_ptr<WindowSizeToSettingsListener>>()> build =
        [r]() -> QCoro::Task<std::shared_ptr<WindowSizeToSettingsListener>> {
        auto preferences = r->get<PreferencesStore>();
        auto player = r->get<PlayerService>();
        auto window = r->get<WindowManagerPlugin>();
        auto listener = std::make_shared<WindowSizeToSettingsListener>(
            window, std::move(preferences), std::move(player));
        window->addListener(listener.get());
        co_await listener->init();
        co_return listener;
    };
    auto step = awaitedStep<WindowSizeToSettingsListener>(
        registry, 32, u"WindowSizeToSettingsListener"_s, Kind::awaitedSingleton, std::move(build));
    co_await std::move(step);
}

}  // namespace

QCoro::Task<void> ServiceRegistrySetup::init(ServiceRegistry& registry,
                                             ServiceRegistryConfig config) {
    registerPathsAndNetwork(&registry, config);
    auto platform = awaitPlatformPlugins(registry, config.engineOptions);
    co_await std::move(platform);
    registerStoresAndOnlineArt(&registry, config);
    registerDaosAndRadio(&registry, config);
    registerSettingsNotificationsAndCovers(&registry, config);
    registerLyricsScrobblingAndBookmarks(&registry, config);
    registerPodcasts(&registry, config);
    auto player = awaitPlayer(registry);
    co_await std::move(player);
    registerLibraryAndImports(&registry);
    auto controls = awaitMediaControls(registry);
    co_await std::move(controls);
    registerDownloadsAndWipe(&registry);
    auto listener = awaitWindowSizeListener(registry);
    co_await std::move(listener);
    Logger::i(u"Service registry ready"_s, tag);
}

QCoro::Task<void> configureDependencies() {
    ServiceRegistryConfig config;
    config.endpoints = OutsideEndpoints::fromEnvironment();
#ifdef TAVELUNE_TEST_SEAMS
    // End-to-end runs under a virtual display have no sound card: "null" plays in real time
    // into nothing. Debug builds only.
    if (qEnvironmentVariableIsSet("TAVELUNE_TEST_AUDIO_OUTPUT"))
        config.engineOptions.audioOutput = qEnvironmentVariable("TAVELUNE_TEST_AUDIO_OUTPUT");
#endif
    auto setup = ServiceRegistrySetup::init(ServiceRegistry::instance(), std::move(config));
    co_await std::move(setup);
}
