/*
 * Builds a complete library, player and routing stack for a test and takes it apart again. SetUp
 * goes bottom up: database and settings, then the services over them, then the registry, and last
 * the scope and window that the pages use. Tests write audio files, store the music folder and
 * either await a scan or let the first page start it. Pages go through show(), which also makes
 * the tile environment they need. TearDown runs the other way, views first, because the registry
 * and the root scope are shared by the whole process.
 */
#pragma once

#include "app/play_anywhere/play_anywhere_manager.h"
#include "app/play_anywhere/scope_play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/persistence/database.h"
#include "common/service/image_cache.h"
#include "l10n/localization_scope.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "local_audio/service/local_cover_source.h"
#include "local_audio/swappable_scan.h"
#include "local_audio/view/scope_tile_list_environment.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "player/service/player_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/statement_log.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A library over a real database in a temporary folder, scanned from generated files; the
// player on a fake engine; the application's root scope, routing over label pages from the
// library's own page.
class LibraryViewTest : public ::testing::Test {
protected:
    // Stands first because folder's initialiser reads it, and because members are destroyed in
    // reverse order: the directory goes after the fixture's own database handle.
    QTemporaryDir tmp;
    QString folder = tmp.path() + u"/music"_s;
    LocalizationScope l10n{QStringList{u"en"_s}};
    // Records the SQL the database runs. A test notes the size before an action and looks at what
    // was added after it.
    StatementLog statements;
    std::shared_ptr<Database> db;
    std::shared_ptr<SettingsService> settings;
    // Its scanner is handed to the library in SetUp. A test that wants another reader sets
    // scan.reader before the first load.
    SwappableScan scan;
    std::shared_ptr<LocalAudioService> library;
    std::shared_ptr<LibraryQueryDao> queries;
    std::shared_ptr<LibraryCollectionsDao> collections;
    // Shared with the player, so a test can read here which files were opened.
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    std::shared_ptr<PlayerService> player;
    std::unique_ptr<StateScope> scope;
    std::shared_ptr<ScopeTileListEnvironment> tiles;
    std::unique_ptr<QWidget> window;
    std::shared_ptr<FakePageIdStore> pageIds = std::make_shared<FakePageIdStore>(u"localAudio"_s);
    // Borrowed from the scope, which owns the manager: not to be used once the scope is reset.
    RoutingManager* routing = nullptr;

    void SetUp() override {
        QDir().mkpath(folder);
        DatabaseConfig config;
        config.supportDir = tmp.path();
        config.statementObserver = statements.observer();
        db = std::make_shared<Database>(config);
        auto store = awaitSync(PreferencesStore::load(tmp.path() + u"/preferences.json"_s));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        library = std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db),
                                                      settings, scan.scanner());
        queries = std::make_shared<LibraryQueryDao>(db);
        collections = std::make_shared<LibraryCollectionsDao>(db);
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(settings);
        registry.registerInstance(library);
        registry.registerInstance(queries);
        registry.registerInstance(collections);
        auto coverService = std::make_shared<LocalCoverService>(
            std::make_shared<LibraryCoverDao>(db), tmp.path() + u"/images"_s);
        registry.registerInstance(coverService);
        auto covers = std::make_shared<LocalCoverSource>(coverService);
        registry.registerInstance<CoverSource>(covers);
        ImageCache::Options images;
        images.diskFolder = tmp.path() + u"/image-cache"_s;
        registry.registerInstance(std::make_shared<ImageCache>(images, covers));
        const auto parts = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), nullptr);
        player = parts.service;
        awaitSync(player->init());
        parts.registerAll();
        // Comes after the services are registered, so that whatever the scope creates on demand
        // finds them.
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
        registry.registerInstance<PlayAnywherePort>(
            std::make_shared<ScopePlayAnywherePort>(scope.get()));
        // Has to precede the read below, which creates the manager: a later override would miss
        // the instance that routing points to.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(pageIds, &labelRouter);
        });
        routing = &scope->read(routingManagerProvider);
        routing->router();
        window = std::make_unique<QWidget>();
        window->resize(1200, 800);
    }

    void TearDown() override {
        // Deletes the pages shown in it too, as its children, while the scope and services they
        // refer to still exist.
        window.reset();
        // Let queries still on the database thread finish and resume their callers while the
        // services are alive; the next test in this process would otherwise meet them.
        awaitSync(db->run([](SqlConnection&) { return 0; }));
        settle();
        tiles.reset();
        // The root is a plain pointer to the scope, so it is cleared before the scope is
        // destroyed.
        StateScope::setRoot(nullptr);
        scope.reset();
        ServiceRegistry::instance().reset();
    }

    // The title is both the tag and the file name, so two songs of one title need different
    // subfolders. Returns what the writer gives back; an empty subfolder means the music folder
    // itself.
    QString write(const QString& title, const QString& artist, const QString& album,
                  const QString& genre, int track, const QString& subfolder = {}) {
        FixtureTags tags;
        tags.title = title;
        tags.artist = artist;
        tags.album = album;
        tags.genre = genre;
        tags.trackNumber = track;
        const QString dir = subfolder.isEmpty() ? folder : folder + u'/' + subfolder;
        QDir().mkpath(dir);
        return AudioFixtures::write(dir, title, FixtureFormat::flac, tags, 300);
    }

    // Two artists, three albums, three genres.
    void writeLibrary() {
        // Tests rely on these exact rows: by title they sort Blue, Dancing, Money, Waterloo, and
        // "Waterloo" is both a title and an album.
        write(u"Dancing"_s, u"Abba"_s, u"Arrival"_s, u"Pop"_s, 1);
        write(u"Money"_s, u"Abba"_s, u"Arrival"_s, u"Pop"_s, 2);
        write(u"Waterloo"_s, u"Abba"_s, u"Waterloo"_s, u"Disco"_s, 1);
        write(u"Blue"_s, u"Cure"_s, u"Wish"_s, u"Rock"_s, 1);
    }

    // Every page the views opened, in order: each becomes the selected page.
    const QStringList& opened() const { return pageIds->writes; }
    // The detail page over the routed page, or null.
    const Route* detailPage() {
        // An ordinary page on top counts as no detail page, just like an empty shell.
        const Route* top = routing->router().shell().top();
        return top && top->isDetail() ? top : nullptr;
    }

    // Call it before the load that should scan the folder. The files may be written before or
    // after, as long as they are there when the scan runs.
    void setMusicFolder() { awaitSync(settings->setValue(u"directory"_s, folder)); }

    // Gives -1 for a pair the library does not hold, so a scan has to be finished before the id
    // means anything.
    qint64 albumId(const QString& album, const QString& artist) {
        return awaitSync(queries->findAlbumIdForArtistAndAlbum(album, artist)).value_or(-1);
    }

    template <typename W>
    W* show(W* page) {
        // Made with the first page, not in SetUp: it starts the library load, which would
        // otherwise race the test's own folder and reader set-up.
        if (!tiles) {
            tiles = std::make_shared<ScopeTileListEnvironment>(*scope);
            ServiceRegistry::instance().registerInstance<TileListEnvironment>(tiles);
        }
        // The window takes ownership. Reparenting also hides a widget, hence the explicit show()
        // below, and without a layout in the window the page has to be sized by hand.
        page->setParent(window.get());
        page->resize(window->size());
        window->show();
        page->show();
        return page;
    }
};
