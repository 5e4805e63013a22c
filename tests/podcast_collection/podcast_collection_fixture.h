/*
 * Builds the surroundings the podcast collection runs in, so that its tests work on the real
 * podcast service with a loopback server and a fake player engine. SetUp registers the services,
 * then creates the root scope with its overrides, and last the window. Tests store feeds through
 * subscribe(), put a view into the window with show(), and then look at the scope, the server or
 * the database. Download paths come from the podcast service, so a test sets its downloads there.
 */
#pragma once

#include "app/play_anywhere/registry_play_anywhere_sources.h"
#include "app/play_anywhere/scope_play_anywhere_port.h"
#include "common/navigation/play_anywhere_episode_source.h"
#include "common/navigation/routing_manager.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/manager/queue_manager.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/podcast_fixture.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/podcast_episode_source.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

// The downloads as the collection sees them: the feeds set by the test, nothing on disk.
class CollectionDownloadIndex : public DownloadIndex {
public:
    explicit CollectionDownloadIndex(std::shared_ptr<PodcastService> service)
        : service_(std::move(service)) {}
    // The four tasks complete at once without effect, so the test alone decides what counts as
    // downloaded.
    QCoro::Task<void> loadDownloads() override { co_return; }
    QCoro::Task<void> addDownload(QString, QString, QString) override { co_return; }
    QCoro::Task<void> removeDownload(QString, QString) override { co_return; }
    QCoro::Task<void> removeAllDownloads() override { co_return; }
    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override {
        return service_->getDownloadPath(audio);
    }

private:
    std::shared_ptr<PodcastService> service_;
};

// The downloads of this run, set by the test through notifyEvent; no downloads folder.
class CollectionDownloadManager : public DownloadManager {
public:
    CollectionDownloadManager() : DownloadManager({}, {}) {}

protected:
    // The state starts empty and nothing is read to fill it.
    QCoro::Task<DownloadManagerState> build(Ref&) override { co_return DownloadManagerState{}; }
};

// The podcast service over a loopback server and a real database, the player on a fake
// engine, play-anywhere on the real podcast lookup, and routing over label pages, all in the
// application's root scope.
class PodcastCollectionTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    PodcastFixture f;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<PlayerService> player;
    std::unique_ptr<StateScope> scope;
    std::shared_ptr<FakePageIdStore> pageIds = std::make_shared<FakePageIdStore>(u"podcasts"_s);
    // Owned by scope, so it dangles once TearDown has reset the scope.
    RoutingManager* routing = nullptr;
    std::unique_ptr<QWidget> window;

    void SetUp() override {
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(f.settings);
        registry.registerInstance(f.service);
        registry.registerInstance<DownloadIndex>(
            std::make_shared<CollectionDownloadIndex>(f.service));
        registry.registerInstance<PlayAnywhereEpisodeSource>(
            std::make_shared<PodcastEpisodeSource>(f.service));
        registry.registerInstance<PlayAnywhereSources>(
            std::make_shared<RegistryPlayAnywhereSources>());
        const auto parts = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), nullptr);
        player = parts.service;
        // The player is initialised before its parts are registered, so whoever looks them up
        // finds it ready.
        awaitSync(player->init());
        parts.registerAll();
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
        registry.registerInstance<PlayAnywherePort>(
            std::make_shared<ScopePlayAnywherePort>(scope.get()));
        // The overrides come before the first read, because the read of routingManagerProvider
        // below gets its manager from this factory.
        scope->overrideWith(downloadManagerProvider,
                            [] { return std::make_unique<CollectionDownloadManager>(); });
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(pageIds, &labelRouter);
        });
        routing = &scope->read(routingManagerProvider);
        routing->router();
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
    }

    void TearDown() override {
        // Views go first, since they use the scope. The empty database job and settle() then let
        // work still under way end while scope and registry exist. The root pointer is cleared
        // before the scope it points to is destroyed.
        window.reset();
        awaitSync(f.database->run([](SqlConnection&) { return 0; }));
        settle();
        StateScope::setRoot(nullptr);
        scope.reset();
        ServiceRegistry::instance().reset();
    }

    // A feed named `title` whose items are the given episode URLs, newest first.
    static QByteArray feed(const QString& title, const QStringList& episodeUrls) {
        QString items;
        // Dates fall with the index to make the first URL the newest: item 0 is dated 20 March,
        // item 1 the 19th, so a feed can hold up to 20 items. Titles and URLs are inserted
        // unescaped and must be free of & and <.
        for (qsizetype i = 0; i < episodeUrls.size(); ++i)
            items +=
                uR"(<item><title>%1 %2</title><enclosure url="%3" type="audio/mpeg" length="1"/>
<pubDate>Tue, %4 Mar 2024 09:00:00 GMT</pubDate></item>)"_s.arg(title)
                    .arg(i)
                    .arg(episodeUrls.at(i))
                    .arg(20 - i);
        return (uR"(<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel>
<title>%1</title>%2</channel></rss>)"_s.arg(title, items))
            .toUtf8();
    }

    // Serves the feed and stores it subscribed, as subscribing from its page does.
    QString subscribe(const QString& path, const QString& title, const QStringList& episodes) {
        // The handler must be in place before findEpisodes fetches the feed. The feed is stored
        // first and then marked as subscribed, at the cost of one server request.
        f.server.on("GET", path, LoopbackResponse::xml(feed(title, episodes)));
        const QString url = f.feedUrl(path);
        awaitSync(f.service->findEpisodes(url, false));
        awaitSync(f.dao->setPodcastSubscription(url, true));
        return url;
    }

    void show(QWidget* view) {
        // setParent hides the widget, so it is shown again explicitly. It also makes the window
        // the owner, and resetting the window deletes the view.
        view->setParent(window.get());
        view->resize(window->size());
        window->show();
        view->show();
        settle();
    }

    // For a queue started from a podcast card this is the feed URL.
    QString queueName() { return scope->read(queueManagerProvider).state().name(); }
};
