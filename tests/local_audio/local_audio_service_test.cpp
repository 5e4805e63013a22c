#include "library_test_util.h"

#include "common/data/preference_keys.h"
#include "l10n/localization_scope.h"
#include "local_audio/data/music_folder_exception.h"
#include "local_audio/service/local_audio_module.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/local_cover_service.h"
#include "platform/service_registry.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "swappable_scan.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

void symlink(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
}

// A service over a fresh database and fresh preferences.
class ServiceTest : public LibraryDbTest {
protected:
    std::shared_ptr<SettingsService> settings;
    SwappableScan scan;
    std::shared_ptr<LocalAudioService> service;
    QString folder = tmp.path() + u"/music"_s;

    void SetUp() override {
        QDir().mkpath(folder);
        auto store = sync(PreferencesStore::load(tmp.path() + u"/preferences.json"_s));
        settings = sync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        service = std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db),
                                                      settings, scan.scanner());
    }

    struct Load {
        QStringList failedImports;
        QList<double> progress;
    };
    Load init(bool force, std::optional<QString> directory = std::nullopt, bool wipe = false) {
        Load load;
        LocalAudioInitOptions options;
        options.newDirectory = std::move(directory);
        options.updateProgress = [&load](double p) { load.progress.append(p); };
        options.wipeCollections = wipe;
        load.failedImports = sync(service->init(force, std::move(options))).failedImports;
        return load;
    }
    QString write(const QString& name, FixtureFormat format, const QString& artist = u"Artist"_s) {
        FixtureTags t;
        t.title = name;
        t.artist = artist;
        t.album = u"Album"_s;
        return AudioFixtures::write(folder, name, format, t, 300);
    }
    void store(const QString& key, const QVariant& value) {
        ASSERT_TRUE(sync(settings->setValue(key, value)));
    }
};

// --- A whole folder -------------------------------------------------------------------------

// A few hundred files of every format with everything the scan must tell apart, made once.
class LibraryFolder : public ServiceTest {
protected:
    static inline QTemporaryDir* shared = nullptr;
    static inline int titleCount = 0;
    static constexpr int kArtists = 5, kAlbumsPerArtist = 3;
    static inline const QStringList kGenres{u"Rock"_s, u"  Jazz "_s, u"(17)"_s, u"synth pop"_s};

    static QString root() { return shared->path() + u"/music"_s; }

    static void SetUpTestSuite() {
        shared = new QTemporaryDir;
        const QString music = root();
        const auto formats = AudioFixtures::allFormats();
        for (int i = 0; i < 210; ++i) {
            const QString dir = music + u"/a%1/b%2"_s.arg(i % kArtists).arg(i % kAlbumsPerArtist);
            QDir().mkpath(dir);
            FixtureTags t;
            t.title = u"Song %1"_s.arg(i);
            t.artist = u"Artist %1"_s.arg(i % kArtists);
            t.album = u"Album %1"_s.arg(i % kAlbumsPerArtist);
            t.genre = kGenres[i % kGenres.size()];
            t.trackNumber = i + 1;
            AudioFixtures::write(dir, u"song%1"_s.arg(i), formats[i % formats.size()], t, 200);
            ++titleCount;
        }
        QDir().mkpath(music + u"/.hidden"_s);
        FixtureTags hidden;
        hidden.title = u"Hidden song"_s;
        hidden.artist = u"Artist 0"_s;
        hidden.album = u"Album 0"_s;
        AudioFixtures::write(music + u"/.hidden"_s, u"h"_s, FixtureFormat::flac, hidden, 200);
        ++titleCount;
        AudioFixtures::write(music, u"._song0"_s, FixtureFormat::mp3, hidden, 200);
        AudioFixtures::writeBytes(music, u"list.m3u"_s, "#EXTM3U\n");
        AudioFixtures::writeBytes(music, u"MIX.M3U"_s, "#EXTM3U\n");
        AudioFixtures::writeBytes(music, u"readme.txt"_s, "hello");
        AudioFixtures::writeEmpty(music,
                                  u"broken.flac"_s);  // cannot be parsed: kept with placeholders
        ++titleCount;
        QDir().mkpath(shared->path() + u"/outside"_s);
        AudioFixtures::write(shared->path() + u"/outside"_s, u"outside"_s, FixtureFormat::mp3,
                             hidden, 200);
        symlink(shared->path() + u"/outside"_s, music + u"/linked-folder"_s);
        symlink(shared->path() + u"/outside/outside.mp3"_s, music + u"/linked.mp3"_s);
        // A name that is not UTF-8 cannot be imported and is listed.
        const QByteArray bad = QFile::encodeName(music) + "/caf\xE9.mp3";
        ::link(QFile::encodeName(shared->path() + u"/outside/outside.mp3"_s).constData(),
               bad.constData());
    }
    static void TearDownTestSuite() {
        ::unlink((QFile::encodeName(root()) + "/caf\xE9.mp3").constData());
        delete shared;
        shared = nullptr;
    }
};

TEST_F(LibraryFolder, ScansIntoExactlyTheRightTables) {
    LocalizationScope english{QStringList{u"en"_s}};
    store(PreferenceKeys::directory, root());
    const Load load = init(false);

    EXPECT_EQ(load.progress, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    ASSERT_EQ(load.failedImports.size(), 1);
    EXPECT_TRUE(load.failedImports[0].startsWith(u"File name is not valid UTF-8"_s));
    EXPECT_EQ(sync(importer.getTrackCount()), titleCount);
    EXPECT_EQ(settings->getInt(PreferenceKeys::lastScannedFilesCount), titleCount);

    QStringList artists;
    for (int a = 0; a < kArtists; ++a) artists.append(u"Artist %1"_s.arg(a));
    artists.append(u"Unknown"_s);
    EXPECT_EQ(sync(queries.findAllArtists()), artists);
    EXPECT_EQ(sync(queries.findAllGenres()),
              (QStringList{u"Jazz"_s, u"Rock"_s, u"Synth Pop"_s, u"Unknown"_s}));
    // Every (artist, album) pair once, and the placeholder album of the broken file.
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_table"_s),
              QStringList{QString::number(kArtists * kAlbumsPerArtist + 1)});

    const QList<Audio> all = sync(queries.findAllTracks());
    QStringList titles = titlesOf(all);
    EXPECT_EQ(titles.first(), u"broken"_s);
    EXPECT_EQ(titles[1], u"Hidden song"_s);
    EXPECT_EQ(titles[2], u"Song 0"_s);
    EXPECT_EQ(titles[3], u"Song 1"_s);
    EXPECT_EQ(titles[12], u"Song 10"_s);
    EXPECT_EQ(titles.last(), u"Song 209"_s);
    for (const Audio& a : all) {
        EXPECT_TRUE(a.path()->startsWith(root() + u'/')) << a.path()->toStdString();
        EXPECT_FALSE(a.path()->contains(u"linked"_s) || a.path()->contains(u"._"_s) ||
                     a.path()->contains(u"outside"_s));
    }
    // Track 7 of Artist 1's album 0 is song 6 (its "(17)" genre becomes Rock).
    const qint64 album = *sync(queries.findAlbumIdForArtistAndAlbum(u"Album 0"_s, u"Artist 1"_s));
    const QList<Audio> albumTitles = sync(queries.loadAlbum(album));
    EXPECT_EQ(albumTitles.size(), 14);
    EXPECT_EQ(albumTitles.first().title(), u"Song 6"_s);
    EXPECT_EQ(albumTitles.first().genre(), u"Rock"_s);
    EXPECT_EQ(albumTitles.first().trackNumber(), 7);

    // The next check lists nothing; the one after lists the folder and finds it unchanged.
    EXPECT_TRUE(sync(service->areTracksSynced()));
    EXPECT_TRUE(sync(service->areTracksSynced()));
}

// --- Loads and rescans --------------------------------------------------------------------

TEST_F(ServiceTest, ProgressAndPreferencesOfEachKindOfLoad) {
    write(u"one"_s, FixtureFormat::flac);

    // No folder at all: the library is emptied, nothing is read, so nothing says it parses
    // files.
    Load load = init(true);
    EXPECT_EQ(load.progress, (QList<double>{0.0, 0.75, 1.0}));
    EXPECT_FALSE(settings->getInt(PreferenceKeys::lastScannedFilesCount));

    // A new folder is stored and read.
    load = init(true, folder);
    EXPECT_EQ(load.progress, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(settings->getString(PreferenceKeys::directory), folder);
    EXPECT_EQ(settings->getInt(PreferenceKeys::lastScannedFilesCount), 1);

    // A filled library without force only reads the database, and says no more than that.
    write(u"two"_s, FixtureFormat::mp3);
    load = init(false);
    EXPECT_EQ(load.progress, (QList<double>{0.0, 1.0}));
    EXPECT_EQ(sync(importer.getTrackCount()), 1);

    // The reset: no folder any more, nothing in the library, and synced.
    load = init(true, u""_s, true);
    EXPECT_EQ(settings->getString(PreferenceKeys::directory), u""_s);
    EXPECT_EQ(settings->getInt(PreferenceKeys::lastScannedFilesCount), 0);
    EXPECT_EQ(sync(importer.getTrackCount()), 0);
    EXPECT_FALSE(sync(service->hasTracks()));
    EXPECT_TRUE(sync(service->areTracksSynced()));
    EXPECT_TRUE(sync(service->areTracksSynced()));

    // A folder that does not exist fails the scan; it is not stored.
    EXPECT_THROW(init(true, tmp.path() + u"/nowhere"_s), MusicFolderException);
    EXPECT_EQ(settings->getString(PreferenceKeys::directory), u""_s);
    EXPECT_EQ(settings->getInt(PreferenceKeys::lastScannedFilesCount), 0);
}

// An empty library without a folder has nothing to wipe or read: its start only counts the
// titles. With a folder, an empty library is read at each start.
TEST_F(ServiceTest, AnEmptyLibraryWithoutAFolderStartsWithOneRead) {
    EXPECT_EQ(sync(importer.getTrackCount()), 0);  // the file opened and set up
    for (const std::optional<QString>& none : {std::optional<QString>(), std::optional(u""_s)}) {
        if (none) store(PreferenceKeys::directory, *none);
        const qsizetype before = statements.all().size();
        EXPECT_EQ(init(false).progress, (QList<double>{0.0, 1.0}));
        EXPECT_EQ(statements.all().size() - before, 1)
            << statements.all().mid(before).join(u'\n').toStdString();
    }

    write(u"one"_s, FixtureFormat::flac);
    store(PreferenceKeys::directory, folder);
    EXPECT_EQ(init(false).progress, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(sync(importer.getTrackCount()), 1);
}

TEST_F(ServiceTest, OverlappingLoadsScanOnce) {
    write(u"one"_s, FixtureFormat::flac);
    store(PreferenceKeys::directory, folder);
    std::atomic<int> reads{0};
    scan.reader = [&reads](const QString& p, const AudioLocalOptions& o) {
        ++reads;
        return Audio::local(p, o);
    };
    QList<double> first, second;
    LocalAudioInitOptions a, b;
    a.updateProgress = [&first](double p) { first.append(p); };
    b.updateProgress = [&second](double p) { second.append(p); };
    auto x = startFuture(service->init(false, a));
    auto y = startFuture(service->init(false, b));
    EXPECT_EQ(second, QList<double>{0.0});  // reported before waiting for the lock
    sync(toTask(x));
    sync(toTask(y));
    EXPECT_EQ(reads.load(), 1);
    EXPECT_EQ(first, (QList<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(second, (QList<double>{0.0, 1.0}));
}

TEST_F(ServiceTest, RescanKeepsPlaylistsLikesAndPins) {
    const QString one = write(u"one"_s, FixtureFormat::flac, u"Abba"_s);
    const QString two = write(u"two"_s, FixtureFormat::mp3, u"Abba"_s);
    init(true, folder);
    const QList<Audio> titles = sync(queries.findAllTracks());
    sync(collections.applyPlaylistChange(
        {.id = u"Mix"_s, .audios = titles, .action = PlaylistAction::create}));
    sync(collections.addLikedAudios({titles[1]}));
    const qint64 album = *sync(queries.findAlbumIdForArtistAndAlbum(u"Album"_s, u"Abba"_s));
    EXPECT_EQ(sync(collections.togglePinAlbum(album)), QList<qint64>{album});

    // A new file: the folder no longer matches; the rescan the page then offers keeps all.
    EXPECT_TRUE(sync(service->areTracksSynced()));  // right after the scan
    const QString three = write(u"three"_s, FixtureFormat::ogg, u"Abba"_s);
    EXPECT_FALSE(sync(service->areTracksSynced()));
    init(true);
    EXPECT_EQ(sync(importer.getTrackCount()), 3);
    EXPECT_EQ(pathsOf(*sync(collections.findPlaylistById(u"Mix"_s))), (QStringList{one, two}));
    EXPECT_EQ(sync(collections.findLikedAudioPaths()), QSet<QString>{two});
    const qint64 newAlbum = *sync(queries.findAlbumIdForArtistAndAlbum(u"Album"_s, u"Abba"_s));
    EXPECT_EQ(sync(collections.findPinnedAlbumIDs()), QList<qint64>{newAlbum});
    EXPECT_TRUE(sync(service->areTracksSynced()));

    // A file replaced by another under a new name keeps the count but is noticed.
    EXPECT_TRUE(sync(service->areTracksSynced()));
    ASSERT_TRUE(QFile::rename(three, folder + u"/renamed.ogg"_s));
    EXPECT_FALSE(sync(service->areTracksSynced()));

    // Titles added from outside the folder (a dropped file) do not make it differ.
    init(true);
    const QString elsewhere =
        AudioFixtures::write(tmp.path(), u"dropped"_s, FixtureFormat::mp3, {}, 300);
    sync(collections.applyPlaylistChange({.id = u"Mix"_s,
                                          .audios = QList<Audio>{Audio::local(elsewhere)},
                                          .action = PlaylistAction::addTo}));
    EXPECT_TRUE(sync(service->areTracksSynced()));
    EXPECT_TRUE(sync(service->areTracksSynced()));
}

TEST_F(ServiceTest, AFailedRescanChangesNothing) {
    write(u"one"_s, FixtureFormat::flac);
    init(true, folder);
    sync(collections.applyPlaylistChange({.id = u"Mix"_s,
                                          .audios = sync(queries.findAllTracks()),
                                          .action = PlaylistAction::create}));
    const QStringList before = rows(u"SELECT path, name, album FROM track_table"_s);

    const QString other = tmp.path() + u"/other"_s;
    QDir().mkpath(other);
    AudioFixtures::write(other, u"x"_s, FixtureFormat::mp3, {}, 300);
    scan.reader = [](const QString&, const AudioLocalOptions&) -> Audio { throw 7; };
    EXPECT_THROW(init(true, other), int);

    EXPECT_EQ(rows(u"SELECT path, name, album FROM track_table"_s), before);
    EXPECT_EQ(settings->getString(PreferenceKeys::directory), folder);
    EXPECT_EQ(pathsOf(*sync(collections.findPlaylistById(u"Mix"_s))).size(), 1);

    // The lock was released: the next load runs.
    scan.reader = {};
    init(true, other);
    EXPECT_EQ(titlesOf(sync(queries.findAllTracks())), QStringList{u"x.mp3"_s});
}

// The music folder unmounted, unreadable, or moved while it is read: the scan fails naming
// the folder, and the library, its pins and playlists stay as they were.
TEST_F(ServiceTest, AMusicFolderThatCannotBeReadFailsTheScanAndChangesNothing) {
    using Reason = MusicFolderException::Reason;
    FixtureTags t;
    t.title = u"Song"_s;
    t.artist = u"Abba"_s;
    t.album = u"Arrival"_s;
    QDir().mkpath(folder + u"/Abba"_s);
    AudioFixtures::write(folder + u"/Abba"_s, u"song"_s, FixtureFormat::flac, t, 300);
    write(u"other"_s, FixtureFormat::mp3, u"Cure"_s);
    init(true, folder);
    const QList<Audio> titles = sync(queries.findAllTracks());
    sync(collections.applyPlaylistChange(
        {.id = u"Mix"_s, .audios = titles, .action = PlaylistAction::create}));
    const qint64 arrival = *sync(queries.findAlbumIdForArtistAndAlbum(u"Arrival"_s, u"Abba"_s));
    sync(collections.updateAlbumPinned(arrival, true));
    const QStringList before = rows(u"SELECT * FROM track_table ORDER BY path"_s) +
                               rows(u"SELECT * FROM album_table ORDER BY id"_s);

    const QString moved = tmp.path() + u"/moved"_s;
    auto renameTo = [](const QString& from, const QString& to) {
        return [from, to] { ASSERT_TRUE(QFile::rename(from, to)); };
    };
    struct Case {
        const char* name;
        std::function<void()> before;                    // before the scan
        std::function<void()> during;                    // when the first file is read
        std::function<int(const QString&)> openFailure;  // errno for a folder, or 0
        Reason reason;
        QString named;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"missing (an unmounted disk)",
         renameTo(folder, moved),
         {},
         {},
         Reason::missing,
         folder,
         renameTo(moved, folder)},
        {"not a folder",
         [&] {
             renameTo(folder, moved)();
             AudioFixtures::writeBytes(tmp.path(), u"music"_s, "x");
         },
         {},
         {},
         Reason::notAFolder,
         folder,
         [&] {
             QFile::remove(folder);
             renameTo(moved, folder)();
         }},
        {"cannot be listed",
         {},
         {},
         [&](const QString& path) { return path == folder ? EACCES : 0; },
         Reason::unreadable,
         folder,
         {}},
        {"renamed while read",
         {},
         renameTo(folder, moved),
         {},
         Reason::changedDuringScan,
         folder,
         renameTo(moved, folder)},
        {"a sub-folder renamed while read",
         {},
         renameTo(folder + u"/Abba"_s, folder + u"/Abba2"_s),
         {},
         Reason::changedDuringScan,
         folder + u"/Abba"_s,
         renameTo(folder + u"/Abba2"_s, folder + u"/Abba"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        std::atomic<bool> first{true};
        scan.reader = [&c, &first](const QString& p, const AudioLocalOptions& o) {
            if (c.during && first.exchange(false)) c.during();
            return Audio::local(p, o);
        };
        scan.openCheck = c.openFailure;
        try {
            init(true);
            ADD_FAILURE() << "the scan did not fail";
        } catch (const MusicFolderException& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.folder(), c.named);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.named));
        }
        scan.openCheck = {};
        if (c.after) c.after();
        EXPECT_EQ(rows(u"SELECT * FROM track_table ORDER BY path"_s) +
                      rows(u"SELECT * FROM album_table ORDER BY id"_s),
                  before);
        EXPECT_EQ(sync(collections.findPinnedAlbumIDs()), QList<qint64>{arrival});
        EXPECT_EQ(pathsOf(*sync(collections.findPlaylistById(u"Mix"_s))).size(), 2);
        EXPECT_EQ(settings->getString(PreferenceKeys::directory), folder);
    }
    scan.reader = {};

    // While the folder is away the rescan offer stays quiet: it could only fail.
    renameTo(folder, moved)();
    EXPECT_TRUE(sync(service->areTracksSynced()));
    EXPECT_TRUE(sync(service->areTracksSynced()));
    renameTo(moved, folder)();
}

// A pinned album that one scan does not find is pinned again when a later scan finds it.
// What the scan could not take reaches the user in the user's language, though the scan's
// workers read no catalogue; so does a folder replaced while it was read.
TEST_F(ServiceTest, FailedImportsAreWordedInTheUsersLanguage) {
    LocalizationScope kazakh{QStringList{u"kk_KZ"_s}};
    const QString good = write(u"good"_s, FixtureFormat::mp3);
    const QString locked = folder + u"/locked"_s;
    QDir().mkpath(locked);
    // Latin-1 bytes of "café": not UTF-8.
    const QByteArray bad = QFile::encodeName(folder) + "/caf\xE9.mp3";
    ASSERT_EQ(::link(QFile::encodeName(good).constData(), bad.constData()), 0);
    scan.openCheck = [&locked](const QString& path) { return path == locked ? EACCES : 0; };
    const Load load = init(true, folder);
    scan.openCheck = {};
    ::unlink(bad.constData());  // QTemporaryDir cannot remove a name it cannot decode
    EXPECT_EQ(load.failedImports,
              (QStringList{u"Файл атауы жарамды UTF-8 емес: "_s + QFile::decodeName(bad),
                           u"«"_s + locked + u"» бумасының ішін оқу мүмкін емес: "_s +
                               QString::fromLocal8Bit(std::strerror(EACCES))}));

    EXPECT_EQ(MusicFolderException::replaced(locked).localizedMessage(AppLocalizations::of()),
              AppLocalizations::of().musicFolderChangedDuringScan(locked,
                                                                  u"басқа жазбамен ауыстырылды"_s));
}

TEST_F(ServiceTest, PinsComeBackWithTheirAlbum) {
    FixtureTags t;
    t.title = u"Song"_s;
    t.artist = u"Abba"_s;
    t.album = u"Arrival"_s;
    const QString away = tmp.path() + u"/away"_s;
    QDir().mkpath(folder + u"/Abba"_s);
    AudioFixtures::write(folder + u"/Abba"_s, u"song"_s, FixtureFormat::flac, t, 300);
    write(u"other"_s, FixtureFormat::mp3, u"Cure"_s);
    init(true, folder);
    sync(collections.updateAlbumPinned(
        *sync(queries.findAlbumIdForArtistAndAlbum(u"Arrival"_s, u"Abba"_s)), true));

    ASSERT_TRUE(QFile::rename(folder + u"/Abba"_s, away));
    init(true);
    EXPECT_EQ(sync(importer.getTrackCount()), 1);
    // Not listed anywhere while it is away.
    EXPECT_TRUE(sync(collections.findPinnedAlbumIDs()).isEmpty());
    EXPECT_EQ(sync(queries.findAllAlbumIDs()).size(), 1);
    EXPECT_TRUE(sync(queries.findAlbumIDsOfArtist(u"Abba"_s)).isEmpty());
    EXPECT_TRUE(sync(queries.search(u"Arrival"_s)).albums.isEmpty());
    init(true);  // a second scan without it keeps the pin too

    ASSERT_TRUE(QFile::rename(away, folder + u"/Abba"_s));
    init(true);
    const qint64 arrival = *sync(queries.findAlbumIdForArtistAndAlbum(u"Arrival"_s, u"Abba"_s));
    EXPECT_EQ(sync(collections.findPinnedAlbumIDs()), QList<qint64>{arrival});
    EXPECT_EQ(titlesOf(sync(queries.loadAlbum(arrival))), QStringList{u"Song"_s});
    EXPECT_EQ(rows(u"SELECT COUNT(*) FROM album_table WHERE name = 'Arrival'"_s),
              QStringList{u"1"_s});
}

// The queries are one for all, so that what a grid's cells ask for in one turn is one query.
TEST_F(ServiceTest, RegistryBuildsTheServicesOnceAndADaoPerLookup) {
    ServiceRegistry registry;
    registry.registerInstance(db);
    registry.registerInstance(settings);
    LocalAudioModule::registerServices(registry);
    EXPECT_EQ(registry.get<LocalAudioService>(), registry.get<LocalAudioService>());
    EXPECT_EQ(registry.get<LocalCoverService>(), registry.get<LocalCoverService>());
    EXPECT_NE(registry.get<LibraryImportDao>(), registry.get<LibraryImportDao>());
    EXPECT_EQ(registry.get<LibraryQueryDao>(), registry.get<LibraryQueryDao>());
    EXPECT_NE(registry.get<LibraryCollectionsDao>(), registry.get<LibraryCollectionsDao>());
    EXPECT_NE(registry.get<LibraryCoverDao>(), registry.get<LibraryCoverDao>());
    EXPECT_FALSE(sync(registry.get<LocalAudioService>()->hasTracks()));
}

}  // namespace
