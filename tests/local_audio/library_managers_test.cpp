/*
 * Drives the state managers through a scope on top of a real database and scans of audio files
 * written for each test. A test typically writes files, fills the library through the service,
 * watches the managers it needs and waits until they hold data; then it changes something and
 * checks which managers follow. A manager whose own method was called has its new state when the
 * call returns, but the others catch up later, so their checks wait. A manager lives as long as it
 * is watched, plus a grace time for some, which the manual clock measures.
 */
#include "library_test_util.h"

#include "common/data/preference_keys.h"
#include "local_audio/data/playlist_name_exception.h"
#include "local_audio/manager/album_ids_of_artist_manager.h"
#include "local_audio/manager/artist_grid_view_manager.h"
#include "local_audio/manager/find_album_manager.h"
#include "local_audio/manager/find_album_name_manager.h"
#include "local_audio/manager/find_all_track_ids_manager.h"
#include "local_audio/manager/find_titles_of_artist_manager.h"
#include "local_audio/manager/liked_audio_paths_manager.h"
#include "local_audio/manager/liked_audios_manager.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/local_cover_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/manager/playlist_manager.h"
#include "local_audio/manager/show_playlist_add_audios_manager.h"
#include "local_audio/manager/tracks_synced_manager.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/service_registry.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/registered.h"
#include "support/wait.h"
#include "swappable_scan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>

using namespace std::chrono_literals;

namespace {

// Serves as the condition of waits: it is false while the manager loads and also after an error,
// so a wait on it does not pass by a failed load.
template <typename M>
bool isData(const Watch<M>& w) {
    return w.state().isData();
}

class ManagersTest : public LibraryDbTest {
protected:
    ManualClock clock;  // outlives the scope and its timers
    Registered<Clock> clockRegistration{clock};
    QString folder = tmp.path() + u"/music"_s;
    std::shared_ptr<SettingsService> settings;
    // Its reader can be replaced after the service has been given the scanner, which lets a test
    // make a later scan fail.
    SwappableScan scan;
    std::shared_ptr<LocalAudioService> service;
    ServiceRegistry services;  // the managers' own; the clock stays in the process's
    std::unique_ptr<StateScope> scope;

    // The scope comes last because the managers find their dependencies in the registry, which
    // must hold the service and the DAOs by then. These share one database with the fixture's own
    // DAOs, so a test can change or check data behind the managers.
    void SetUp() override {
        QDir().mkpath(folder);
        auto store = sync(PreferencesStore::load(tmp.path() + u"/preferences.json"_s));
        settings = sync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        service = std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db),
                                                      settings, scan.scanner());
        services.registerInstance(service);
        services.registerInstance(std::make_shared<LibraryQueryDao>(db));
        services.registerInstance(std::make_shared<LibraryCollectionsDao>(db));
        services.registerInstance(std::make_shared<LocalCoverService>(
            std::make_shared<LibraryCoverDao>(db), tmp.path() + u"/images"_s));
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
    }
    // Ends the managers first, while the services, the database and the clock they use still
    // exist.
    void TearDown() override { scope.reset(); }

    // The name serves as both file name and title, and the artist is fixed, so albums in these
    // tests differ by name only.
    QString write(const QString& name, const QString& album = u"Album"_s) {
        FixtureTags t;
        t.title = name;
        t.artist = u"Abba"_s;
        t.album = album;
        return AudioFixtures::write(folder, name, FixtureFormat::flac, t, 300);
    }
    void scanned() {
        LocalAudioInitOptions options;
        options.newDirectory = folder;
        sync(service->init(true, options));
    }
    // The album must exist, as the result is dereferenced. A rescan gives albums new ids, so the
    // value may not be kept across one unless a stale id is wanted.
    qint64 albumId(const QString& name = u"Album"_s) {
        return *sync(queries.findAlbumIdForArtistAndAlbum(name, u"Abba"_s));
    }
};

TEST_F(ManagersTest, TheLoadReportsItsProgress) {
    write(u"one"_s);
    scanned();
    // The listener must have added a report before the wait below, since last() needs a list that
    // is not empty.
    QList<QString> seen;
    auto sub = scope->listen(
        localAudioManagerProvider,
        [&seen](const AsyncValue<LocalAudioState>*, const AsyncValue<LocalAudioState>& next) {
            seen.append(next.when([](const LocalAudioState&) { return u"data"_s; },
                                  [](std::exception_ptr, const QString&) { return u"error"_s; },
                                  [](std::optional<double> p) {
                                      return p ? u"loading %1"_s.arg(*p) : u"loading"_s;
                                  }));
        },
        true);
    ASSERT_TRUE(waitUntil([&] { return seen.last() == u"data"_s; }));
    // The first report comes while the build starts, before anyone looks; a library read
    // from the database never says it parses files.
    EXPECT_EQ(seen, (QList<QString>{u"loading 0"_s, u"loading 1"_s, u"data"_s}));
}

TEST_F(ManagersTest, ARescanReloadsEveryLiveQueryManager) {
    write(u"one"_s);
    write(u"two"_s, u"Second"_s);
    scanned();
    sync(collections.applyPlaylistChange({.id = u"Mix"_s,
                                          .audios = sync(queries.findAllTracks()),
                                          .action = PlaylistAction::create}));
    const qint64 album = albumId();

    auto load = scope->watch(localAudioManagerProvider);
    auto tracks = scope->watch(findAllTrackIdsManagerProvider);
    auto albumTitles = scope->watch(findAlbumManagerProvider(album));
    auto playlist = scope->watch(playlistManagerProvider(u"Mix"_s));
    auto names = scope->watch(playlistIDsManagerProvider);
    auto artistTitles = scope->watch(findTitlesOfArtistManagerProvider(u"Abba"_s));
    ASSERT_TRUE(waitUntil([&] {
        return isData(tracks) && isData(albumTitles) && isData(playlist) && isData(names) &&
               isData(artistTitles);
    }));
    EXPECT_EQ(tracks.state().valueOrNull()->size(), 2);

    const QString three = write(u"three"_s);
    // A state without progress is noted as -1, so the closing -1 of the expected list is the data
    // that ends the rescan.
    QList<double> progress;
    auto sub = scope->listen(
        localAudioManagerProvider,
        [&](const AsyncValue<LocalAudioState>*, const AsyncValue<LocalAudioState>& next) {
            progress.append(next.progress().value_or(-1));
        });
    auto rescan = startFuture(load->initAudios());
    // The end of the rescan does not mean that the dependent managers have read again, hence the
    // second wait.
    ASSERT_TRUE(waitUntil([&] { return rescan.isCompleted(); }));
    ASSERT_TRUE(waitUntil([&] {
        return isData(tracks) && isData(albumTitles) && isData(playlist) && isData(names) &&
               isData(artistTitles);
    }));

    EXPECT_EQ(progress, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0, -1}));
    EXPECT_EQ(tracks.state().valueOrNull()->size(), 3);
    EXPECT_EQ(titlesOf(sync(queries.findAllTracks())),
              (QStringList{u"one"_s, u"three"_s, u"two"_s}));
    EXPECT_EQ(artistTitles.state().valueOrNull()->size(), 3);
    // Album ids are new after a rescan: the old id's page finds nothing any more.
    EXPECT_TRUE(albumTitles.state().valueOrNull()->isEmpty());
    // The playlist holds the paths it was made with, so both old titles are found in the new rows
    // and the third is not added.
    EXPECT_EQ(playlist.state().valueOrNull()->value().size(), 2);
    EXPECT_EQ(*names.state().valueOrNull(), QStringList{u"Mix"_s});
}

TEST_F(ManagersTest, AResultFromBeforeARescanIsDropped) {
    write(u"one"_s);
    scanned();
    auto load = scope->watch(localAudioManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return isData(load); }));

    // Hold the database so that the first query waits behind it.
    auto gate = std::make_shared<QSemaphore>();
    // The semaphore starts at zero, so this job blocks until the release below. The job shares
    // ownership of it, so the semaphore lives until both sides are done with it.
    auto held = startFuture(db->run([gate](SqlConnection&) { gate->acquire(); }));
    // Each data state is recorded, not just the last, because a stale result would be visible only
    // for a moment.
    QList<int> sizes;
    auto tracks = scope->watch(findAllTrackIdsManagerProvider,
                               [&sizes](const AsyncValue<QList<qint64>>& next) {
                                   if (next.isData()) sizes.append(int(next.valueOrNull()->size()));
                               });
    write(u"two"_s);
    // The rescan has to begin before the gate opens: the waiting query then belongs to the time
    // before it, and its answer must not reach the manager.
    auto rescan = startFuture(load->initAudios());
    gate->release();
    ASSERT_TRUE(waitUntil([&] { return rescan.isCompleted() && isData(tracks); }));
    // A stale answer let through would give 1 and then 2.
    EXPECT_EQ(sizes, QList<int>{2});
}

TEST_F(ManagersTest, AFailedRescanIsAnErrorForEveryWaitingManager) {
    write(u"one"_s);
    scanned();
    auto load = scope->watch(localAudioManagerProvider);
    auto synced = scope->watch(tracksSyncedManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return isData(synced); }));

    // A std::exception per file is a failed import; only a fault ends the scan.
    scan.reader = [](const QString&, const AudioLocalOptions&) -> Audio { throw 3; };
    // The reader throws an int, which is no std::exception and so stops the scan instead of being
    // listed as a failed file. The call still returns normally; the failure is found in the
    // manager's state.
    const LocalAudioState result = awaitSync(load->initAudios());
    EXPECT_TRUE(result.failedImports.isEmpty());
    EXPECT_TRUE(load.state().hasError());
    ASSERT_TRUE(waitUntil([&] { return synced.state().hasError(); }));
    // The dependent manager passes on the load's own error, not a new one.
    EXPECT_EQ(synced.state().error(), load.state().error());
}

TEST_F(ManagersTest, ChangesRefreshEachOther) {
    write(u"one"_s);
    write(u"two"_s);
    scanned();
    const QList<Audio> titles = sync(queries.findAllTracks());

    auto paths = scope->watch(likedAudioPathsManagerProvider);
    auto liked = scope->watch(likedAudiosManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return isData(paths) && isData(liked); }));

    // Adding through the paths must reach the liked titles, and the removal further down checks
    // the opposite direction.
    sync(paths->addLikedAudios({titles[0], titles[1]}));
    EXPECT_EQ(*paths.state().valueOrNull(), (QSet<QString>{*titles[0].path(), *titles[1].path()}));
    ASSERT_TRUE(
        waitUntil([&] { return isData(liked) && liked.state().valueOrNull()->size() == 2; }));

    sync(liked->removeLikedAudios({titles[0]}));
    EXPECT_EQ(titlesOf(*liked.state().valueOrNull()), QStringList{u"two"_s});
    ASSERT_TRUE(
        waitUntil([&] { return isData(paths) && paths.state().valueOrNull()->size() == 1; }));

    // Renaming drops the old name's titles; the new name has its own manager.
    auto names = scope->watch(playlistIDsManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return isData(names); }));
    sync(names->createOrChangePlaylist(
        {.id = u"Old"_s, .audios = titles, .action = PlaylistAction::create}));
    auto old = scope->watch(playlistManagerProvider(u"Old"_s));
    ASSERT_TRUE(waitUntil([&] { return isData(old); }));
    EXPECT_EQ(old.state().valueOrNull()->value().size(), 2);
    sync(names->createOrChangePlaylist(
        {.id = u"Old"_s, .action = PlaylistAction::updateName, .newName = u"New"_s}));
    EXPECT_EQ(*names.state().valueOrNull(), QStringList{u"New"_s});
    ASSERT_TRUE(waitUntil([&] { return isData(old); }));
    // The result is data that holds no playlist, which is how a missing name differs from a failed
    // read.
    EXPECT_FALSE(old.state().valueOrNull()->has_value());
    EXPECT_FALSE(scope->contains(playlistManagerProvider(u"New"_s)));

    // A refused name changes nothing, keeps the names shown and reaches the caller.
    EXPECT_THROW(
        sync(names->createOrChangePlaylist(
            {.id = u"New"_s, .action = PlaylistAction::updateName, .newName = u"likedAudios"_s})),
        PlaylistNameException);
    EXPECT_TRUE(names.state().isData());
    EXPECT_EQ(*names.state().valueOrNull(), QStringList{u"New"_s});

    // Pins: no loading on the way, the returned ids as the state.
    auto pins = scope->watch(pinnedAlbumIDsManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return isData(pins); }));
    // This listener is told of changes only, so two toggles give two entries, and a pass through
    // loading would add a true.
    QList<bool> loadingSeen;
    auto sub =
        scope->listen(pinnedAlbumIDsManagerProvider,
                      [&](const AsyncValue<QList<qint64>>*, const AsyncValue<QList<qint64>>& next) {
                          loadingSeen.append(next.isLoading());
                      });
    sync(pins->togglePinAlbum(albumId()));
    EXPECT_EQ(*pins.state().valueOrNull(), QList<qint64>{albumId()});
    sync(pins->togglePinAlbum(albumId()));
    EXPECT_TRUE(pins.state().valueOrNull()->isEmpty());
    EXPECT_EQ(loadingSeen, (QList<bool>{false, false}));
}

TEST_F(ManagersTest, KeepAliveOfTheCachedQueries) {
    write(u"one"_s);
    scanned();
    const qint64 album = albumId();
    auto load = scope->watch(localAudioManagerProvider);
    {
        auto titles = scope->watch(findAlbumManagerProvider(album));
        auto name = scope->watch(findAlbumNameManagerProvider(album));
        auto cover = scope->watch(localCoverManagerProvider(album));
        auto ofArtist = scope->watch(albumIDsOfArtistManagerProvider(u"Abba"_s));
        ASSERT_TRUE(waitUntil(
            [&] { return isData(titles) && isData(name) && isData(cover) && isData(ofArtist); }));
        EXPECT_EQ(*name.state().valueOrNull(), u"Album"_s);
    }
    // Unwatched managers are dropped in the event loop, so it has to run before the checks.
    QCoreApplication::processEvents();
    // The album's titles have no grace time and go at once, unlike its name and cover.
    EXPECT_FALSE(scope->contains(findAlbumManagerProvider(album)));
    EXPECT_TRUE(scope->contains(findAlbumNameManagerProvider(album)));
    EXPECT_TRUE(scope->contains(localCoverManagerProvider(album)));

    // The grace time is 300 seconds from the end of the last watch, and this stops one second
    // short.
    clock.advance(299s);
    EXPECT_TRUE(scope->contains(findAlbumNameManagerProvider(album)));
    {
        auto back = scope->watch(findAlbumNameManagerProvider(album));  // back in time: kept
        EXPECT_TRUE(back.state().isData());
    }
    QCoreApplication::processEvents();
    // This takes the clock to 598 seconds. The cover and the artist's albums were last watched at
    // 0 and expire at 300, but the name was watched again at 299, so it stays until 599.
    clock.advance(299s);
    EXPECT_TRUE(scope->contains(findAlbumNameManagerProvider(album)));
    EXPECT_FALSE(scope->contains(localCoverManagerProvider(album)));
    EXPECT_FALSE(scope->contains(albumIDsOfArtistManagerProvider(u"Abba"_s)));
    clock.advance(1s);
    EXPECT_FALSE(scope->contains(findAlbumNameManagerProvider(album)));
}

TEST_F(ManagersTest, FamiliesAndViewChoices) {
    // An artist alone as the key means the album filter, and the filter is part of the key: the
    // same artist with another filter is a different manager with its own state.
    EXPECT_EQ(findTitlesOfArtistManagerProvider(u"Abba"_s).name(),
              u"findTitlesOfArtistManagerProvider(Abba, AudioFilter.album)"_s);
    EXPECT_FALSE(findTitlesOfArtistManagerProvider(u"Abba"_s) ==
                 findTitlesOfArtistManagerProvider({u"Abba"_s, AudioFilter::title}));
    EXPECT_EQ(findAlbumManagerProvider(42).name(), u"findAlbumManagerProvider(42)"_s);

    {
        auto grid = scope->watch(artistGridViewManagerProvider(u"Abba"_s));
        EXPECT_TRUE(grid.state());
        // This choice is lost when the watch ends, as the manager is dropped and built anew with
        // its default of true.
        grid->set(false);
        auto add = scope->watch(showPlaylistAddAudiosManagerProvider(u"Mix"_s));
        EXPECT_FALSE(add.state());
        EXPECT_TRUE(add->toggle());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(scope->read(artistGridViewManagerProvider(u"Abba"_s)).state());
    EXPECT_FALSE(scope->read(showPlaylistAddAudiosManagerProvider(u"Mix"_s)).state());
}

}  // namespace
