/*
 * Runs the wipe manager with the application's own steps against a database, a preferences file
 * and an in-memory secret store that are new for each test. The fixture puts one row in each table
 * and sets a few preferences; a test then wipes some or all kinds and checks which rows and keys
 * are left. Two recording subclasses note the order of the steps and of the invalidated providers
 * while still passing the work on. The last tests go further and follow a watched library through
 * a reset, and playlists through backup, reset and import.
 */
#include "custom_content/manager/wipe_manager.h"
#include "app/app_wipe_steps.h"
#include "common/data/preference_keys.h"
#include "common/persistence/database.h"
#include "common/persistence/database_config.h"
#include "custom_content/manager/external_playlist_drafts_manager.h"
#include "custom_content/service/custom_content_service.h"
#include "local_audio/data/playlist_change.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "platform/async.h"
#include "platform/completer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/radio_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/fake_external_path_service.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// These four lists divide the tables by the step that empties them. A new table has to join one of
// them, or the test of single kinds will expect it to keep its row after each wipe.
const QStringList wipeLocalTables{
    u"artist_table"_s, u"album_table"_s,    u"album_art_table"_s,      u"genre_table"_s,
    u"track_table"_s,  u"playlist_table"_s, u"playlist_track_table"_s, u"liked_track_table"_s};
const QStringList wipeRadioTables{u"starred_station_table"_s, u"favorite_radio_tag_table"_s};
const QStringList wipePodcastTables{u"podcast_table"_s,
                                    u"podcast_update_table"_s,
                                    u"podcast_episode_table"_s,
                                    u"podcast_genre_table"_s,
                                    u"podcast_genre_relation_table"_s,
                                    u"downloaded_podcast_episode_table"_s,
                                    u"download_table"_s};
const QStringList wipePlayerTables{u"player_state_table"_s};

// The application's steps with the player left out (it needs a real engine); its store is
// emptied directly. Records the calls, and can fail one kind.
class RecordingWipeSteps : public AppWipeSteps {
public:
    // The base class gets the registry to work with; the database is kept here only for the player
    // step, which bypasses the base class.
    RecordingWipeSteps(ServiceRegistry& registry, std::shared_ptr<Database> db)
        : AppWipeSteps(registry), db_(std::move(db)) {}

    QStringList calls;
    // Name of the step that should fail, spelled as in the call list. Empty matches no step.
    QString failing;
    // When set, the podcast step records its call and then waits here until the test completes it,
    // which holds a wipe open in the middle.
    std::optional<Completer<void>> holdPodcasts;

    QCoro::Task<void> wipePodcasts() override {
        calls.append(u"podcasts"_s);
        if (holdPodcasts) co_await holdPodcasts->future();
        check(u"podcasts"_s);
        co_await AppWipeSteps::wipePodcasts();
    }
    QCoro::Task<void> wipeRadio() override {
        calls.append(u"radio"_s);
        check(u"radio"_s);
        co_await AppWipeSteps::wipeRadio();
    }
    QCoro::Task<void> wipeLocalAudio() override {
        calls.append(u"localAudio"_s);
        check(u"localAudio"_s);
        co_await AppWipeSteps::wipeLocalAudio();
    }
    QCoro::Task<void> resetPlayer() override {
        calls.append(u"player"_s);
        check(u"player"_s);
        co_await db_->customStatement(u"DELETE FROM player_state_table"_s);
    }
    QCoro::Task<void> wipeSettings() override {
        calls.append(u"settings"_s);
        check(u"settings"_s);
        co_await AppWipeSteps::wipeSettings();
    }
    QCoro::Task<void> reclaimDiskSpace() override {
        // There is no failure check in this step: it is expected to run even after another one has
        // failed.
        calls.append(u"vacuum"_s);
        co_await AppWipeSteps::reclaimDiskSpace();
    }

private:
    void check(const QString& kind) const {
        // Each caller runs this before its real work, so a step told to fail leaves its own rows
        // in place.
        if (failing == kind) throw std::runtime_error("The store failed in the middle.");
    }
    std::shared_ptr<Database> db_;
};

// Logs each name before handing the provider to the real invalidation, so the order can be checked
// while watchers are still rebuilt as usual.
class RecordingWipeManager : public WipeManager {
public:
    RecordingWipeManager(LazyService<WipeSteps> steps, QStringList* log)
        : WipeManager(std::move(steps)), log_(log) {}

protected:
    void invalidate(const ProviderBase& provider) override {
        log_->append(provider.name());
        WipeManager::invalidate(provider);
    }
    void invalidateFamily(const FamilyBase& family) override {
        log_->append(family.name());
        WipeManager::invalidateFamily(family);
    }

private:
    // Not owned: it points at the fixture's list, which has to outlive the manager.
    QStringList* log_;
};

class WipeTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the folder is removed only after the members that keep
    // files in it are gone.
    QTemporaryDir tmp;
    std::shared_ptr<Database> db;
    std::shared_ptr<InMemorySecureStore> secrets = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<RecordingWipeSteps> steps;
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;
    QStringList invalidated;

    void SetUp() override {
        DatabaseConfig config;
        config.supportDir = tmp.path();
        db = std::make_shared<Database>(config);
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        settings = awaitSync(SettingsService::create(store, secrets));
        auto network = std::make_shared<QNetworkAccessManager>();
        auto& r = services;
        r.registerInstance(db);
        r.registerInstance(settings);
        r.registerInstance(
            std::make_shared<PodcastService>(std::make_shared<PodcastDao>(db), settings, network));
        r.registerInstance(std::make_shared<RadioService>(std::make_shared<RadioDao>(db), network));
        r.registerInstance(
            std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db), settings));
        // Registered under the base type, because the manager asks for WipeSteps. The services
        // above share one database and one settings object with the assertions, so what a step
        // deletes is what the tests count.
        steps = std::make_shared<RecordingWipeSteps>(r, db);
        r.registerInstance<WipeSteps>(steps);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
        // In place before a test first reads the provider, so the manager that gets built is the
        // recording one. The lambda runs when the provider is built, not here.
        scope->overrideWith(wipeManagerProvider, [this] {
            return std::make_unique<RecordingWipeManager>(LazyService<WipeSteps>::in(services),
                                                          &invalidated);
        });
        fillEveryTable();
        // The directory is a real folder, so a library that reloaded too early would find
        // something to scan. All four keys have to be gone after a full wipe.
        awaitSync(settings->setValue(PreferenceKeys::directory, tmp.path()));
        awaitSync(settings->setValue(PreferenceKeys::directoryBookmark, u"b1"_s));
        awaitSync(settings->setValue(PreferenceKeys::downloadsBookmark, u"b2"_s));
        awaitSync(settings->setValue(PreferenceKeys::listenBrainzApiKey, u"s3cret"_s));
    }
    // The scope has to go before the list of invalidated names: that list is declared later and
    // would otherwise be destroyed first, while the manager still points at it.
    void TearDown() override { scope.reset(); }

    // Reads the names from the schema, so a new table is covered without a change here. SQLite's
    // own tables, such as sqlite_sequence, are left out.
    QStringList tables() {
        return awaitSync(db->run([](SqlConnection& c) {
            QStringList names;
            c.query(
                u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                u"'sqlite%' ORDER BY name"_s,
                {}, [&](SqlStatement& st) { names.append(st.text(0)); });
            return names;
        }));
    }
    void emptyEveryTable() {
        awaitSync(db->run([](SqlConnection& c) {
            // The names are collected first and the deletes run after the query has finished, so
            // no table is changed while the schema is being read.
            QStringList names;
            c.query(
                u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                u"'sqlite%'"_s,
                {}, [&](SqlStatement& st) { names.append(st.text(0)); });
            for (const QString& n : names) c.exec(u"DELETE FROM \"%1\""_s.arg(n));
        }));
    }
    // One row in each table, whatever its columns.
    void fillEveryTable() {
        // Builds each INSERT from the schema, where field 1 of table_info is the column's name and
        // field 2 its declared type. A table t with id INTEGER and name TEXT gets INSERT INTO "t"
        // ("id","name") VALUES (1,'x'). The values are the same on each call, so tables must be
        // emptied before a second fill or their keys collide.
        awaitSync(db->run([](SqlConnection& c) {
            QStringList names;
            c.query(
                u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                u"'sqlite%'"_s,
                {}, [&](SqlStatement& st) { names.append(st.text(0)); });
            for (const QString& table : names) {
                QStringList columns, values;
                c.query(u"PRAGMA table_info(\"%1\")"_s.arg(table), {}, [&](SqlStatement& st) {
                    columns.append(u"\"%1\""_s.arg(st.text(1)));
                    const QString type = st.text(2).toUpper();
                    // The type is matched by substring, in this order: BIGINT contains INT and
                    // gives 1, REAL gives 1.5, BLOB a single zero byte, and the rest, TEXT
                    // included, the string 'x'. No column is left null, so NOT NULL constraints
                    // hold.
                    values.append(type.contains(u"INT"_s) || type.contains(u"BOOL"_s) ? u"1"_s
                                  : type.contains(u"REAL"_s)                          ? u"1.5"_s
                                  : type.contains(u"BLOB"_s)                          ? u"x'00'"_s
                                                                                      : u"'x'"_s);
                });
                c.exec(u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(table, columns.join(u','),
                                                                    values.join(u',')));
            }
        }));
    }
    qint64 rowsIn(const QString& table) {
        return awaitSync(db->run([table](SqlConnection& c) {
            // Starts at -1, so a count that was never delivered cannot pass for an empty table.
            qint64 n = -1;
            c.query(u"SELECT count(*) FROM \"%1\""_s.arg(table), {},
                    [&](SqlStatement& st) { n = st.integer(0); });
            return n;
        }));
    }
    // No set means a full wipe; a set limits it to those kinds. Blocks until the wipe is over, and
    // an exception from a step comes out of this call.
    void wipe(std::optional<QSet<WipeType>> types) {
        awaitSync(scope->read(wipeManagerProvider).wipe(std::move(types)));
    }
};

// Guards the other tests: a table that was empty from the start would look wiped. The 18 is the
// sum of the lists above, 8 local, 2 radio, 7 podcast and 1 player, so a new table fails here
// first.
TEST_F(WipeTest, EveryTableIsFilledBeforeAWipe) {
    const QStringList all = tables();
    EXPECT_EQ(all.size(), 18);
    for (const QString& table : all) EXPECT_EQ(rowsIn(table), 1) << table.toStdString();
}

TEST_F(WipeTest, EachKindEmptiesOnlyItsOwnTablesAndCompacts) {
    struct Case {
        WipeType type;
        QStringList emptied;
    };
    // Settings live outside the database, so that kind is expected to empty no table at all.
    const QList<Case> cases{{WipeType::podcasts, wipePodcastTables},
                            {WipeType::radio, wipeRadioTables},
                            {WipeType::localAudio, wipeLocalTables},
                            {WipeType::player, wipePlayerTables},
                            {WipeType::settings, {}}};
    for (const Case& c : cases) {
        // The previous round removed some rows and left others. Emptying before filling restores
        // exactly one row per table and avoids inserting the same keys twice.
        emptyEveryTable();
        fillEveryTable();
        steps->calls.clear();
        wipe(QSet<WipeType>{c.type});
        for (const QString& table : tables()) {
            // Checks both directions: after the player kind, for example, player_state_table must
            // hold 0 rows and the other 17 tables still 1 each.
            EXPECT_EQ(rowsIn(table), c.emptied.contains(table) ? 0 : 1)
                << table.toStdString() << " after wiping kind " << int(c.type);
        }
        EXPECT_EQ(steps->calls.last(), u"vacuum"_s);
        // One step for the kind and one vacuum; a third entry would mean that another kind was
        // touched.
        EXPECT_EQ(steps->calls.size(), 2);
    }
    EXPECT_EQ(scope->read(wipeManagerProvider).state().status, WipeState::Status::done);
}

TEST_F(WipeTest, AFullWipeEmptiesEverythingAndInvalidatesInOrder) {
    wipe(std::nullopt);
    for (const QString& table : tables()) EXPECT_EQ(rowsIn(table), 0) << table.toStdString();
    EXPECT_EQ(steps->calls, (QStringList{u"podcasts"_s, u"radio"_s, u"localAudio"_s, u"player"_s,
                                         u"settings"_s, u"vacuum"_s}));
    // Read back through the settings service; the secret store is then checked directly, as it is
    // a separate place where a value could survive.
    for (const QString& key :
         {PreferenceKeys::directory, PreferenceKeys::directoryBookmark,
          PreferenceKeys::downloadsBookmark, PreferenceKeys::listenBrainzApiKey})
        EXPECT_FALSE(settings->getString(key).has_value()) << key.toStdString();
    EXPECT_TRUE(secrets->entries().isEmpty());
    // Compared as an exact list, order and repeats included. localAudioManagerProvider and
    // pinnedAlbumIDsManagerProvider are expected twice: once with the library's providers and
    // again just before those of the settings. Adding or moving an invalidation in the manager
    // means changing this list.
    EXPECT_EQ(
        invalidated,
        (QStringList{u"subscribedPodcastsManagerProvider"_s, u"radioStarStationManagerProvider"_s,
                     u"radioFavTagManagerProvider"_s,        u"localAudioManagerProvider"_s,
                     u"pinnedAlbumIDsManagerProvider"_s,     u"likedAudiosManagerProvider"_s,
                     u"likedAudioPathsManagerProvider"_s,    u"playlistIDsManagerProvider"_s,
                     u"tracksSyncedManagerProvider"_s,       u"findAllTrackIdsManagerProvider"_s,
                     u"findAllAlbumIDsManagerProvider"_s,    u"findAllArtistsManagerProvider"_s,
                     u"findAllGenresManagerProvider"_s,      u"hasTracksManagerProvider"_s,
                     u"localAudioManagerProvider"_s,         u"pinnedAlbumIDsManagerProvider"_s,
                     u"settingsBoolManagerProvider"_s,       u"settingsIntManagerProvider"_s,
                     u"settingsStringManagerProvider"_s,     u"settingsStringListManagerProvider"_s,
                     u"settingsScrollIndexProvider"_s}));
}

TEST_F(WipeTest, AFailingStepStopsTheLaterOnesAndReachesTheCaller) {
    steps->failing = u"radio"_s;
    EXPECT_THROW(wipe(std::nullopt), std::runtime_error);
    // Podcasts had finished before radio failed; the library, player and settings steps never
    // start. The vacuum still runs, since rows had already been deleted by then.
    EXPECT_EQ(steps->calls, (QStringList{u"podcasts"_s, u"radio"_s, u"vacuum"_s}));
    for (const QString& table : wipePodcastTables) EXPECT_EQ(rowsIn(table), 0);
    // Radio keeps its rows as well, because the failure is thrown before its real step begins.
    for (const QString& table : wipeRadioTables + wipeLocalTables + wipePlayerTables)
        EXPECT_EQ(rowsIn(table), 1);
    EXPECT_TRUE(settings->getString(PreferenceKeys::directory).has_value());
    const WipeState state = scope->read(wipeManagerProvider).state();
    EXPECT_EQ(state.status, WipeState::Status::failed);
    EXPECT_EQ(state.error, u"The store failed in the middle."_s);
    // Just the kind that finished is invalidated; the others still hold the data they show.
    EXPECT_EQ(invalidated, QStringList{u"subscribedPodcastsManagerProvider"_s});

    // The next wipe starts afresh.
    steps->failing.clear();
    steps->calls.clear();
    wipe(QSet<WipeType>{WipeType::radio});
    EXPECT_EQ(scope->read(wipeManagerProvider).state().status, WipeState::Status::done);
}

TEST_F(WipeTest, TwoWipesStartedTogetherRunOneAfterTheOther) {
    // Set before the first wipe starts, so that wipe is certain to stop inside the podcast step.
    steps->holdPodcasts.emplace();
    auto& manager = scope->read(wipeManagerProvider);
    // Both are started without being awaited, so the second is requested while the first is still
    // held.
    Future<void> first = startFuture(manager.wipe(QSet<WipeType>{WipeType::podcasts}));
    Future<void> second = startFuture(manager.wipe(QSet<WipeType>{WipeType::radio}));
    // Gives the second wipe a chance to run. Without a queue, "radio" would show up in the list
    // here.
    QCoreApplication::processEvents();
    EXPECT_EQ(steps->calls, QStringList{u"podcasts"_s});
    steps->holdPodcasts->complete();
    // The futures are passed as parameters, which are copied into the coroutine's frame, so it
    // does not depend on the lambda object staying alive.
    awaitSync([](Future<void> a, Future<void> b) -> QCoro::Task<void> {
        co_await a;
        co_await b;
    }(first, second));
    // The first vacuum comes before "radio": the second wipe waits for the whole of the first, not
    // just for its step.
    EXPECT_EQ(steps->calls, (QStringList{u"podcasts"_s, u"vacuum"_s, u"radio"_s, u"vacuum"_s}));
}

// The library's page watches its manager through a reset. The manager reads its store again
// only once every step has run: rebuilt after the library step, it read the music folder the
// settings still named, scanned it and wrote it back during the settings step.
TEST_F(WipeTest, AWatchedLibraryIsReadAgainOnlyAfterTheSettingsAreGone) {
    // One entry per reload: the steps that had already run when the library began loading, joined
    // by commas.
    QStringList stepsSeenAtReload;
    QObject owner;
    // The owner is declared after the list that the callback writes to, so it is destroyed before
    // that list.
    auto& library = scope->watch(localAudioManagerProvider, &owner, [&](const auto& state) {
        if (state.isLoading()) stepsSeenAtReload.append(steps->calls.join(u','));
    });
    ASSERT_TRUE(waitUntil([&] { return library.state().isData(); }));
    // Drops what the first load recorded. No step had run then, so its entry would be an empty
    // string and fail the check for "settings".
    stepsSeenAtReload.clear();

    wipe(std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return library.state().isData(); }));
    QCoreApplication::processEvents();
    // Without this the loop below would pass on an empty list, even if the library had never
    // reloaded.
    ASSERT_FALSE(stepsSeenAtReload.isEmpty());
    // A reload straight after the library step would have seen "podcasts,radio,localAudio" and
    // fail, because "settings" is not among them.
    for (const QString& seen : stepsSeenAtReload)
        EXPECT_TRUE(seen.split(u',').contains(u"settings"_s)) << seen.toStdString();
    EXPECT_FALSE(settings->getString(PreferenceKeys::directory).has_value());
    // A scan during the wipe would have written a count back, so its absence shows that none did.
    EXPECT_FALSE(settings->getInt(PreferenceKeys::lastScannedFilesCount).has_value());
}

// Backup, full reset, import: the playlists come back under their names, in their order, and
// the pinned album as the album, pinned again; no preference outlives the reset.
TEST_F(WipeTest, BackupResetAndImportKeepEveryNameAndNoPreference) {
    // The filler rows would otherwise appear as playlists and albums of their own in the
    // comparisons below.
    emptyEveryTable();
    QTemporaryDir musicDir;
    const QString music = musicDir.path();
    // Three files of one album, "01 tide" to "03 tide". The album's tracks are used below as
    // titles[0] to titles[2], in track order.
    for (int n = 1; n <= 3; ++n) {
        FixtureTags tags;
        tags.title = u"Evening Tide %1"_s.arg(n);
        tags.artist = u"The Sample Quartet"_s;
        tags.album = u"Harbour Lights"_s;
        tags.trackNumber = n;
        AudioFixtures::write(music, u"0%1 tide"_s.arg(n), FixtureFormat::mp3, tags, 1000);
    }
    auto library = services.get<LocalAudioService>();
    LocalAudioInitOptions options;
    options.newDirectory = music;
    awaitSync(library->init(true, options));
    auto collections = std::make_shared<LibraryCollectionsDao>(db);
    auto query = std::make_shared<LibraryQueryDao>(db);
    const qint64 album = *awaitSync(
        query->findAlbumIdForArtistAndAlbum(u"Harbour Lights"_s, u"The Sample Quartet"_s));
    const QList<Audio> titles = awaitSync(query->loadAlbum(album));
    ASSERT_EQ(titles.size(), 3);
    awaitSync(collections->updateAlbumPinned(album, true));

    auto paths = std::make_shared<FakeExternalPathService>();
    auto contentService = std::make_shared<CustomContentService>(
        paths, collections, query, services.get<PodcastService>(), std::make_shared<PodcastDao>(db),
        services.get<RadioService>(), std::make_shared<RadioDao>(db));
    CustomContentService& content = *contentService;
    // Has to be registered before the first import, which works through the drafts manager in the
    // same scope.
    services.registerInstance(contentService);
    services.registerInstance(collections);
    // As the user does: loaded as drafts, then imported.
    const auto importDrafts = [&](const QStringList& files) {
        paths->files = files;
        // The handle is held across both calls, because the import stores the drafts that the
        // first call loaded.
        auto hold = scope->watch(externalPlaylistDraftsManagerProvider, [] {});
        const QStringList failures = awaitSync(hold->addPlaylists());
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        awaitSync(hold->importPlaylists());
    };
    // Turns each playlist into one line, such as "Road Trip: 03 tide.mp3, 01 tide.mp3", so a
    // single comparison covers names, membership and order.
    const auto playlists = [&] {
        QStringList lists;
        for (const QString& name : awaitSync(collections->findAllPlaylistIDs())) {
            QStringList files;
            for (const Audio& a :
                 awaitSync(collections->findPlaylistById(name)).value_or(QList<Audio>()))
                files.append(QFileInfo(a.path().value_or(QString())).fileName());
            lists.append(name + u": "_s + files.join(u", "_s));
        }
        return lists;
    };

    // Track 3 before track 1 on purpose: a backup or import that sorted by track number would
    // change the result.
    awaitSync(collections->applyPlaylistChange({.id = u"Road Trip"_s,
                                                .audios = QList<Audio>{titles[2], titles[0]},
                                                .action = PlaylistAction::create}));
    QTemporaryDir elsewhere;
    QFile mix(elsewhere.filePath(u"mix.m3u8"_s));
    ASSERT_TRUE(mix.open(QIODevice::WriteOnly));
    // The second entry has no #EXTINF line of its own, so a bare path has to be accepted too.
    mix.write("#EXTM3U\n#EXTINF:1,Tide 2\n" + titles[1].path()->toUtf8() + "\n" +
              titles[0].path()->toUtf8() + "\n");
    // Closing flushes the buffered text, so the import reads a complete file.
    mix.close();
    importDrafts({mix.fileName()});
    const QStringList before = playlists();
    EXPECT_EQ(before, (QStringList{u"Road Trip: 03 tide.mp3, 01 tide.mp3"_s,
                                   u"mix: 02 tide.mp3, 01 tide.mp3"_s}));

    QTemporaryDir backup;
    paths->folder = backup.path();
    EXPECT_TRUE(awaitSync(content.exportPlaylistsAndPinnedAlbumsToM3Us()));
    const QStringList written = QDir(backup.path()).entryList(QDir::Files, QDir::Name);
    // The pinned album is exported as a file of its own, named by artist and album, next to the
    // two playlists. Upper case sorts before lower case here, which puts "mix" last.
    EXPECT_EQ(written, (QStringList{u"Road Trip.m3u"_s,
                                    u"The Sample Quartet - Harbour Lights.m3u"_s, u"mix.m3u"_s}));

    wipe(std::nullopt);
    // What the window's close writes after the reset stays out of the file.
    awaitSync(settings->setValue(PreferenceKeys::windowWidth, 1200));
    awaitSync(settings->setValue(PreferenceKeys::windowHeight, 800));
    QFile prefs(tmp.filePath(u"preferences.json"_s));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    // Reads the file itself rather than asking the settings service, since the point is what has
    // reached the disk.
    const QByteArray stored = prefs.readAll();
    EXPECT_TRUE(QJsonDocument::fromJson(stored).object().isEmpty()) << stored.toStdString();
    EXPECT_TRUE(playlists().isEmpty());

    EXPECT_TRUE(awaitSync(collections->findPinnedAlbumIDs()).isEmpty());

    // The track tables are empty now and the library is not scanned again, so the tracks have to
    // come back through the paths in these files.
    importDrafts({backup.filePath(u"Road Trip.m3u"_s), backup.filePath(u"mix.m3u"_s),
                  backup.filePath(u"The Sample Quartet - Harbour Lights.m3u"_s)});
    EXPECT_EQ(playlists(), before);
    // Looked up again by name: the old row was deleted, so the id found before the reset can no
    // longer be relied on.
    const std::optional<qint64> back = awaitSync(
        query->findAlbumIdForArtistAndAlbum(u"Harbour Lights"_s, u"The Sample Quartet"_s));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(awaitSync(collections->findPinnedAlbumIDs()), QList<qint64>{*back});
    EXPECT_EQ(awaitSync(query->loadAlbum(*back)).size(), 3);
}

}  // namespace
