/*
 * Builds the surroundings the podcast page tests run in, and the RSS feed they load. SetUp creates
 * settings, database, podcast service, download service and player in the order they depend on one
 * another, publishes them in the process-wide ServiceRegistry and makes one StateScope the root.
 * Tests then reach managers through that scope and services through the members. The feed comes
 * from the loopback server, so a test must serve it before it subscribes or opens a page. TearDown
 * unwinds in the opposite direction, as registry and root outlive a single test.
 */
#pragma once

#include "app/scope_audio_tile_option_environment.h"
#include "common/persistence/database.h"
#include "l10n/localization_scope.h"
#include "local_audio/view/scope_tile_list_environment.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/engine/mpv_engine_options.h"
#include "player/engine/mpv_player_engine.h"
#include "player/fake_player_engine.h"
#include "player/persistence/database_player_dao.h"
#include "player/player_parts.h"
#include "player/view/player_view_slots.h"
#include "podcasts/download_fixture.h"
#include "podcasts/manager/subscribed_podcasts_manager.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/download_service.h"
#include "podcasts/service/podcast_service.h"
#include "settings/manager/settings_manager.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

// A feed without image (the store never stands in for it) of `count` episodes, "Episode 1"
// the newest; episodes listed in `undurated` give no duration.
inline QByteArray podcastPageFeed(const LoopbackHttpServer& server, int count,
                                  const QList<int>& undurated = {}) {
    QString items;
    // Episode i is dated i days before this, so "Episode 1" falls on 29 February 2024 and "Episode
    // 2" on the 28th.
    const QDateTime newest(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    for (int i = 1; i <= count; ++i) {
        // An undurated episode lacks the whole element, not just its value. The 10:00 agrees with
        // the 600000 ms that episode() uses.
        const QString duration =
            undurated.contains(i) ? QString() : u"<itunes:duration>10:00</itunes:duration>"_s;
        // The first arg() fills both %1 markers; the second fills %2 to %4 in one pass, so a
        // percent sign in the URL is not taken for a marker. The C locale keeps day and month
        // names English on any machine.
        items +=
            uR"(<item><title>Episode %1</title>
<enclosure url="%2" type="audio/mpeg" length="1"/>
<pubDate>%3</pubDate>%4
<description>About episode %1</description></item>
)"_s.arg(i)
                .arg(
                    server.url(u"/media/%1.mp3"_s.arg(i)).toString(),
                    QLocale::c().toString(newest.addDays(-i), u"ddd, dd MMM yyyy hh:mm:ss 'GMT'"_s),
                    duration);
    }
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd">
<channel><title>Show &amp; Tell</title><itunes:author>The Author</itunes:author>
<description>About the show</description>
)"_s + items +
            u"</channel></rss>"_s)
        .toUtf8();
}

// The podcast pages' world: a real player service over the fake engine and the stored
// positions in a temporary database, the podcast store and service over a loopback server,
// the download service with an index in memory, the settings, the English texts, and a root
// state scope.
class PodcastPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        awaitSync(settings->setValue(PreferenceKeys::downloadsCustomDir, folder));
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<SettingsService>(settings);
        registry.registerInstance(viewSlots);

        // The database lives in the temporary directory, so stored positions and podcasts vanish
        // with the test.
        DatabaseConfig config;
        config.supportDir = tmp.path();
        database = std::make_shared<Database>(config);
        podcasts = std::make_shared<PodcastService>(std::make_shared<PodcastDao>(database),
                                                    settings, http);
        registry.registerInstance(podcasts);

        PlatformPlugins::instance().registerPlugin<FileSelectorPlugin>(u"file_selector"_s, chooser);
        // The lambda hands out the same object as `index`, so a test can read in index->rows what
        // the service recorded.
        std::shared_ptr<DownloadIndex> asIndex = index;
        downloads =
            std::make_shared<DownloadService>(std::make_shared<ExternalPathService>(), settings,
                                              http, nullptr, [asIndex] { return asIndex; });
        registry.registerInstance(downloads);
        registry.registerInstance<DownloadIndex>(index);

        // Read once, here: a test that sets the flag after SetUp still gets the fake engine. The
        // null outputs let libmpv run without a sound device or a window.
        if (realPlayer) {
            MpvEngineOptions options;
            options.audioOutput = u"null"_s;
            options.videoOutput = u"null"_s;
            startPlayer(std::make_shared<MpvPlayerEngine>(options));
        } else {
            startPlayer(engine);
        }
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        // The root is a plain pointer and `scope` keeps the ownership, so it has to be cleared
        // before the scope dies.
        StateScope::setRoot(scope.get());
        // The page's play and option buttons find the player and the menu's actions here.
        registry.registerLazySingleton<TileListEnvironment>(
            [] { return std::make_shared<ScopeTileListEnvironment>(StateScope::root()); });
        registry.registerLazySingleton<AudioTileOptionEnvironment>(
            [] { return std::make_shared<ScopeAudioTileOptionEnvironment>(StateScope::root()); });
    }

    // Needs `downloads` and `database`, so it runs after both are made. The player is initialised
    // before registerAll() so that nobody finds a half-started one in the registry.
    void startPlayer(std::shared_ptr<PlayerEngine> playerEngine) {
        PlayerParts::Sources sources;
        sources.downloads = downloads;
        player = PlayerParts::make(std::move(playerEngine),
                                   std::make_shared<DatabasePlayerDao>(database), &clock, sources);
        awaitSync(player.service->init());
        player.registerAll();
    }

    // The root is cleared before its scope is destroyed, and settle() lets work queued by that run
    // while the services are still registered. The registry is emptied only afterwards.
    void TearDown() override {
        StateScope::setRoot(nullptr);
        scope.reset();
        settle();
        // The check on the service covers a SetUp that ended before startPlayer().
        if (realPlayer && player.service) awaitSync(player.service->shutdown());
        ServiceRegistry::instance().reset();
        PlatformPlugins::instance().remove<FileSelectorPlugin>();
    }

    QString feed() const { return server.url(u"/feed.xml"_s).toString(); }
    int feedRequests() const { return int(server.requestsTo(u"/feed.xml"_s).size()); }
    void serveFeed(int count, const QList<int>& undurated = {}) {
        server.on("GET", u"/feed.xml"_s,
                  LoopbackResponse::xml(podcastPageFeed(server, count, undurated)));
    }
    void subscribe() {
        awaitSync(scope->read(subscribedPodcastsManagerProvider).togglePodcastSubscription(feed()));
    }
    // Also false while the manager's state has no value yet, so after a click it has to be polled.
    bool subscribed() {
        auto& m = scope->read(subscribedPodcastsManagerProvider);
        return m.state().valueOrNull() && m.state().valueOrNull()->contains(feed());
    }

    // An episode of the feed as the store gives it.
    Audio episode(int n, std::optional<double> durationMs = 600000.0) const {
        // URL and title match item n of podcastPageFeed(). The date goes back n days from a fixed
        // instant: n = 1 gives 1699913600000. Without the qint64 the product would overflow an int
        // from n = 25 on.
        return Audio({.url = server.url(u"/media/%1.mp3"_s.arg(n)).toString(),
                      .audioType = AudioType::podcast,
                      .title = u"Episode %1"_s.arg(n),
                      .durationMs = durationMs,
                      .feedUrl = feed(),
                      .podcastTitle = u"Show"_s,
                      .copyright = u"Show"_s,
                      .publicationDate = 1700000000000 - qint64(n) * 86400000});
    }
    QList<Audio> episodes(int count) const {
        QList<Audio> out;
        for (int i = 1; i <= count; ++i) out.append(episode(i));
        return out;
    }

    // Set by a test's constructor: libmpv without outputs instead of the fake engine.
    bool realPlayer = false;
    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir tmp;
    // Initialised from `tmp`, so it must stay declared after it.
    QString folder = tmp.filePath(u"downloads"_s);
    LoopbackHttpServer server;
    // The player gets the address of this clock; being declared before `player`, it is destroyed
    // after it.
    ManualClock clock;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<QNetworkAccessManager> http = std::make_shared<QNetworkAccessManager>();
    std::shared_ptr<Database> database;
    std::shared_ptr<PodcastService> podcasts;
    std::shared_ptr<FakeDownloadIndex> index = std::make_shared<FakeDownloadIndex>();
    std::shared_ptr<AnsweringFolderChooser> chooser = std::make_shared<AnsweringFolderChooser>();
    std::shared_ptr<DownloadService> downloads;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    PlayerParts player;
    std::shared_ptr<PlayerViewSlots> viewSlots = std::make_shared<PlayerViewSlots>();
    // Declared last, so it goes first should TearDown not have reset it.
    std::unique_ptr<StateScope> scope;
};
