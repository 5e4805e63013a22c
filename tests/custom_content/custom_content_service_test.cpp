/*
 * Exercises the import and export of podcast subscriptions, starred stations, playlists and pinned
 * albums through real files in a temporary folder. The shared fixture builds the services, and
 * each test sets the path the fake path service hands back, runs one of the content service's
 * coroutines to its end with radioSync, then checks the files written, the database state or the
 * exception thrown. Exports are wiped or deleted and read back, so the two directions are checked
 * against each other. Other tests look at the wording of failures in English and Kazakh, and at
 * the UI thread staying responsive while very large files are handled.
 */
#include "radio/radio_test_util.h"

#include "common/view/dialogs/confirmation_dialog_view.h"
#include "custom_content/data/custom_content_exception.h"
#include "custom_content/data/custom_content_import_exception.h"
#include "custom_content/data/custom_content_nothing_found_exception.h"
#include "custom_content/service/custom_content_service.h"
#include "custom_content/view/collection_transfer_buttons.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "platform/state/state_scope.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"
#include "support/fake_external_path_service.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <qcoro/qcorotimer.h>

namespace {

// Both have the shape of a station id, which matters: the station import turns away text such as
// "no-id" before asking the directory about it.
const QString contentStationA = u"11111111-aaaa-4bbb-8ccc-000000000001"_s;
const QString contentStationB = u"22222222-aaaa-4bbb-8ccc-000000000002"_s;

// The title goes in twice, as the channel title and as part of the enclosure address, and without
// XML escaping, so callers pass plain words such as "one".
QByteArray contentFeed(const QString& title, const QString& author) {
    return (uR"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:itunes="http://www.itunes.com/dtds/podcast-1.0.dtd"><channel>
<title>%1</title><itunes:author>%2</itunes:author>
<itunes:image href="https://img.test/show.png"/>
<item><title>E</title><enclosure url="https://media.test/%1.mp3" type="audio/mpeg" length="1"/></item>
</channel></rss>)"_s.arg(title, author))
        .toUtf8();
}

// Podcasts, radio and library on one database; the feeds and the radio directory are
// loopback servers, the dialogs are answered by the test.
class CustomContent : public RadioTest {
protected:
    LoopbackHttpServer feeds;
    // Serves both as the folder exports are written to and as the place where tests put the files
    // they import.
    QTemporaryDir out;
    // Stands in for the file dialogs: file, files and folder are the user's answers, and
    // std::nullopt in file or folder means the dialog was cancelled.
    std::shared_ptr<FakeExternalPathService> paths = std::make_shared<FakeExternalPathService>();
    std::shared_ptr<PodcastDao> podcastDao;
    std::shared_ptr<PodcastService> podcasts;
    std::shared_ptr<RadioService> radio;
    std::shared_ptr<LibraryCollectionsDao> collections;
    std::shared_ptr<LibraryQueryDao> library;
    std::shared_ptr<CustomContentService> content;
    // Stations the directory knows, by uuid.
    QHash<QString, QJsonObject> directory;
    // Read on each request, so a test can switch the directory off halfway through, after stations
    // have been starred.
    bool directoryDown = false;
    // One inner list per call of the reload callback, so tests can check how often it ran as well
    // as which feeds it was given.
    QList<QStringList> reloaded;

    // The base class comes first because the services below are built on its database, DAO and
    // temporary folder. The content service comes last, as it takes all the others.
    void SetUp() override {
        RadioTest::SetUp();
        serveHosts({u"de1.api.directory.test"_s});
        // An unknown uuid gets a successful answer with an empty list, while an unreachable
        // directory gets a 503. The import treats the two differently, so the tests need both.
        host(0).setFallback([this](const LoopbackRequest& r) {
            if (directoryDown) return LoopbackResponse::withStatus(503);
            const QString uuid = r.queryItems().queryItemValue(u"uuids"_s);
            QList<QJsonObject> found;
            if (directory.contains(uuid)) found.append(directory.value(uuid));
            return LoopbackResponse::json(radioStations(found));
        });
        radio = std::make_shared<RadioService>(dao, std::make_shared<QNetworkAccessManager>(),
                                               radioOptions(),
                                               [this](qsizetype count) { return pick(count); });
        podcastDao = std::make_shared<PodcastDao>(db);
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        auto settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        // The search endpoints point at the loopback server, so that a lookup through them stays
        // on this machine.
        PodcastServiceOptions options;
        options.endpoints.iTunes = feeds.url(u"/itunes"_s);
        options.endpoints.podcastIndex = feeds.url(u"/pi"_s);
        podcasts = std::make_shared<PodcastService>(
            podcastDao, settings, std::make_shared<QNetworkAccessManager>(), options);
        collections = std::make_shared<LibraryCollectionsDao>(db);
        library = std::make_shared<LibraryQueryDao>(db);
        // The callback just records the addresses it is given, instead of reloading anything.
        content = std::make_shared<CustomContentService>(
            paths, collections, library, podcasts, podcastDao, radio, dao,
            [this](const QStringList& urls) { reloaded.append(urls); });
        paths->folder = out.path();
    }

    // The content service was built on the radio service, so it is let go first, and both go
    // before the base class takes down what they were built on.
    void TearDown() override {
        content.reset();
        radio.reset();
        RadioTest::TearDown();
    }

    // Serves a feed at /name whose title is the name and whose author is "By name". The address
    // returned is what identifies the subscription in the later checks.
    QString feed(const QString& name) {
        feeds.on("GET", u"/"_s + name, LoopbackResponse::xml(contentFeed(name, u"By "_s + name)));
        return feeds.url(u"/"_s + name).toString();
    }
    // Reads the feed first and then sets the flag straight in the DAO. This goes round the import,
    // so nothing is added to reloaded and a later check sees the import's own calls alone.
    void subscribe(const QString& url) {
        radioSync(podcasts->findEpisodes(url, false));
        radioSync(podcastDao->setPodcastSubscription(url, true));
    }
    QStringList subscribed() {
        const OrderedStringSet set = radioSync(podcasts->getSubscribedPodcasts());
        return QStringList(set.begin(), set.end());
    }
    // The directory entry has to be in place before the lookup, as its result is dereferenced. The
    // star is toggled, so call this once for each station.
    void star(const QString& uuid, const QString& name) {
        directory.insert(uuid, radioStation(uuid, {}, {{u"name"_s, name}}));
        radioSync(radio->toggleStarredStation(*radioSync(radio->getAudioByUUID(uuid, false))));
    }
    // Empties the stored podcasts and stations but leaves the loopback servers as they are, so an
    // import can fetch the same feeds and stations again.
    void wipe() {
        radioSync(podcastDao->deleteAllPodcasts());
        radioSync(radio->wipeRadioLibrary());
    }
    // The file is closed when the QFile goes out of scope, so the bytes are on disk by the time
    // the caller uses the path. A name with a folder in it, such as "other/list.m3u", needs that
    // folder to exist already.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(out.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    QByteArray readFile(const QString& name) {
        QFile file(out.filePath(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Returns the lines of a partial failure, one for each item not taken, or an empty list when
    // the import finished without one. Other exceptions pass through and fail the test, so a
    // refused file can't be mistaken for a partial import.
    template <typename T>
    QStringList importFailures(QCoro::Task<T> task) {
        try {
            radioSync(std::move(task));
        } catch (const CustomContentImportException& e) {
            return e.lines();
        }
        return {};
    }
};

TEST_F(CustomContent, ExportWipeImportBringsSubscriptionsAndStarsBack) {
    const QString one = feed(u"one"_s), two = feed(u"two"_s);
    subscribe(one);
    subscribe(two);
    star(contentStationA, u"Alpha & Co"_s);
    star(contentStationB, u"Beta"_s);

    EXPECT_TRUE(radioSync(content->exportPodcastsToOpmlFile()));
    EXPECT_TRUE(radioSync(content->exportStarredStationsToOpmlFile()));
    // Kept in memory because the last part of the test builds an older kind of file from these
    // bytes.
    const QByteArray stations = readFile(u"starred_stations.opml"_s);
    // Compared byte for byte: text holds the uuid and title the station's name, with "&" escaped.
    // The address is there so that a station can be restored without the directory.
    EXPECT_EQ(stations,
              (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n  <head>\n"
               "    <title>Starred Stations</title>\n  </head>\n  <body>\n"
               "    <outline text=\"Starred Stations\" title=\"Starred Stations\">\n"
               "      <outline text=\"%1\" title=\"Alpha &amp; Co\" url=\"http://stream/%1\"/>\n"
               "      <outline text=\"%2\" title=\"Beta\" url=\"http://stream/%2\"/>\n"
               "    </outline>\n  </body>\n</opml>"_s)
                  .arg(contentStationA, contentStationB)
                  .toUtf8());
    EXPECT_TRUE(
        readFile(u"podcasts.opml"_s)
            .contains((u" title=\"one\" type=\"rss\" xmlUrl=\""_s + one + u"\"/>"_s).toUtf8()));

    wipe();
    // The directory now answers with an empty list for this uuid, so the station's name and
    // address can only come from the exported file.
    directory.remove(contentStationB);  // the directory dropped it since
    paths->file = out.filePath(u"podcasts.opml"_s);
    radioSync(content->importPodcastsFromOpmlFile());
    paths->file = out.filePath(u"starred_stations.opml"_s);
    radioSync(content->importStarredStationsFromOpmlFile());

    EXPECT_EQ(subscribed(), (QStringList{one, two}));
    // One call with both feeds, not one call for each feed.
    EXPECT_EQ(reloaded, (QList<QStringList>{QStringList{one, two}}));
    EXPECT_EQ(radioSync(radio->getStarredStations()),
              (QStringList{contentStationA, contentStationB}));
    // Asserted before use, since the lines below dereference it.
    const auto dropped = radioSync(radio->getAudioByUUID(contentStationB, true));
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->title(), u"Beta"_s);
    EXPECT_EQ(dropped->url(), u"http://stream/"_s + contentStationB);

    // With the directory down, both come back from the file, and a station written by an
    // older export (uuid only) is named as not imported.
    radioSync(radio->wipeRadioLibrary());
    // From here each lookup gets a 503. Stations with a title and url in the file can still be
    // restored, but one with nothing except its uuid can't.
    directoryDown = true;
    const QString third = u"33333333-aaaa-4bbb-8ccc-000000000003"_s;
    QByteArray withBare = stations;
    // The closing tag occurs once in the export, because station outlines close themselves. The
    // replacement therefore adds exactly one bare station at the end of the group, giving three
    // stations in the file.
    withBare.replace("    </outline>",
                     (u"      <outline text=\""_s + third + u"\"/>\n    </outline>"_s).toUtf8());
    paths->file = writeFile(u"older.opml"_s, withBare);
    const QStringList failures = importFailures(content->importStarredStationsFromOpmlFile());
    ASSERT_EQ(failures.size(), 1);
    // The line starts with the uuid because the bare outline carries no name to show. The reason
    // after it is left unchecked.
    EXPECT_TRUE(failures[0].startsWith(third + u": "_s)) << failures[0].toStdString();
    EXPECT_EQ(radioSync(radio->getStarredStations()),
              (QStringList{contentStationA, contentStationB}));
    EXPECT_EQ(radioSync(radio->getAudioByUUID(contentStationA, true))->title(), u"Alpha & Co"_s);
}

TEST_F(CustomContent, PodcastImportGoesOnPastFailingFeedsAndLeavesSubscribedOnesAsTheyAre) {
    // Pins the language, since the reason for the ftp address is compared word for word below.
    LocalizationScope english{QStringList{u"en"_s}};
    const QString good = feed(u"good"_s), kept = feed(u"kept"_s);
    subscribe(kept);
    feeds.on("GET", u"/missing"_s, LoopbackResponse::withStatus(404));
    const QString missing = feeds.url(u"/missing"_s).toString();
    // In document order the file holds a feed answering 404, an ftp address, a good feed and one
    // already subscribed, the last three inside a group. Finding them shows that nested outlines
    // are read and that xmlUrl is enough without a type.
    const QByteArray opml = (u"<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>"
                             "<outline xmlUrl=\"%1\"/><outline text=\"group\">"
                             "<outline xmlUrl=\"ftp://x/feed\"/><outline xmlUrl=\"%2\"/>"
                             "<outline xmlUrl=\"%3\"/></outline></body></opml>"_s)
                                .arg(missing, good, kept)
                                .toUtf8();
    paths->file = writeFile(u"mixed.opml"_s, opml);
    const QStringList failures = importFailures(content->importPodcastsFromOpmlFile());
    // Failures come in document order, so the 404 at the top level precedes the ftp address in the
    // group.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].startsWith(missing + u": "_s));
    EXPECT_EQ(failures[1], u"ftp://x/feed: Not an http or https feed"_s);
    // Feeds after the failing ones were still taken. "good" is listed first although "kept" was
    // subscribed earlier, so the list doesn't follow the order of subscribing.
    EXPECT_EQ(subscribed(), (QStringList{good, kept}));
    // The feed that was already subscribed is handed to the reload as well, in the same single
    // call.
    EXPECT_EQ(reloaded, (QList<QStringList>{QStringList{good, kept}}));
}

TEST_F(CustomContent, OpmlImportRefusesBadFilesBeforeAnyChangeAndIgnoresCancelAndFolders) {
    // Well-formed XML without a body element, so it is refused for its structure and not for its
    // syntax.
    paths->file = writeFile(u"bad.opml"_s, "<opml><head/></opml>");
    try {
        radioSync(content->importPodcastsFromOpmlFile());
        ADD_FAILURE() << "no failure";
    } catch (const CustomContentException& e) {
        EXPECT_EQ(e.message(), u"<body> element not found"_s);
    }
    // A cancelled dialog ends the import quietly: an exception here would escape and fail the
    // test.
    paths->file = std::nullopt;
    radioSync(content->importStarredStationsFromOpmlFile());
    paths->file = out.path();  // a folder is no file
    radioSync(content->importPodcastsFromOpmlFile());
    EXPECT_TRUE(subscribed().isEmpty());
    // Neither the cancelled station import nor the podcast imports may have asked the directory
    // for anything.
    EXPECT_EQ(directoryRequests(), 0);
}

TEST_F(CustomContent, M3uExportWritesEveryListUnderSafeNamesAndNamesThoseNotWritten) {
    LibraryImportDao importer(db);
    // Has no duration, which is why the expected entry below reads "#EXTINF:-1", followed by
    // artist and title as "X - A".
    const Audio a(AudioData{.path = u"/m/a.mp3"_s,
                            .title = u"A"_s,
                            .artist = u"X"_s,
                            .album = u"Al"_s,
                            .albumArtist = u"X"_s,
                            .trackNumber = 1});
    // Must come before the album is looked up: the lookup's result is dereferenced, and the album
    // exists in the library only once its track is stored.
    radioSync(importer.persistAudios({a}));
    // Each name is a case of its own: a path separator, a name that means the parent folder, two
    // names equal but for case, and one whose target can't be written. "Mix" is created before
    // "mix", so "mix" is the one that gets a number.
    for (const QString& name : {u"a/b"_s, u".."_s, u"Mix"_s, u"mix"_s, u"blocked"_s}) {
        radioSync(collections->applyPlaylistChange(
            {.id = name, .audios = QList<Audio>{a}, .action = PlaylistAction::create}));
    }
    const qint64 album = *radioSync(library->findAlbumIdForArtistAndAlbum(u"Al"_s, u"X"_s));
    radioSync(collections->updateAlbumPinned(album, true));
    QDir(out.path()).mkdir(u"blocked.m3u"_s);  // nothing can be written there

    // With the folder dialog cancelled the export returns false instead of throwing, and leaves no
    // file behind.
    paths->folder = std::nullopt;
    EXPECT_FALSE(radioSync(content->exportPlaylistsAndPinnedAlbumsToM3Us()));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());

    paths->folder = out.path();
    try {
        // The blocked list must not stop the others. The exception comes after the rest has been
        // written, as the checks below on the folder's files show.
        radioSync(content->exportPlaylistsAndPinnedAlbumsToM3Us());
        ADD_FAILURE() << "no failure";
    } catch (const CustomContentException& e) {
        EXPECT_TRUE(e.message().contains(u"blocked.m3u: "_s)) << e.message().toStdString();
    }
    const QByteArray entry = "#EXTINF:-1, X - A\n/m/a.mp3\n";
    // Each file carries the list's own name; the album's is marked as a pinned album.
    const QHash<QString, QByteArray> header{
        {u"Mix.m3u"_s, "#PLAYLIST:Mix\n"},
        {u"X - Al.m3u"_s, "#PLAYLIST:X - Al\n#EXT-X-TAVELUNE-PINNED-ALBUM\n"},
        {u"_..m3u"_s, "#PLAYLIST:..\n"},
        {u"a_b.m3u"_s, "#PLAYLIST:a/b\n"},
        {u"mix (2).m3u"_s, "#PLAYLIST:mix\n"}};
    // Lists plain files, which leaves out the blocked.m3u folder made above.
    QStringList written = QDir(out.path()).entryList(QDir::Files);
    // Sorts by character code to match the expected list: capitals come before "_", and "_" before
    // small letters.
    written.sort();
    // The pinned album under its artist and name: its id means nothing after a reset.
    EXPECT_EQ(written, (QStringList{u"Mix.m3u"_s, u"X - Al.m3u"_s, u"_..m3u"_s, u"a_b.m3u"_s,
                                    u"mix (2).m3u"_s}));
    // The whole file is compared: the M3U line, the header for that list and the single entry. A
    // file missing from the table would give an empty header and fail.
    for (const QString& name : written)
        EXPECT_EQ(readFile(name), "#EXTM3U\n" + header.value(name) + entry) << name.toStdString();
    // The export must not have replaced the folder standing in its way.
    EXPECT_TRUE(QFileInfo(out.filePath(u"blocked.m3u"_s)).isDir());
}

TEST_F(CustomContent, LoadingPlaylistFilesGivesEachFileItsOwnOutcome) {
    LocalizationScope english{QStringList{u"en"_s}};
    // Two files called list.m3u in different folders are needed to make the playlist names clash.
    QDir(out.path()).mkpath(u"other"_s);
    QDir(out.path()).mkdir(u"folder.m3u"_s);
    const QString first = writeFile(u"list.m3u"_s, "#EXTM3U\n#EXTINF:-1,One\nhttp://s/1\n");
    const QString second = writeFile(u"other/list.m3u"_s, "#EXTM3U\n#EXTINF:-1,Two\nhttp://s/2\n");
    const QString upper = writeFile(u"UP.PLS"_s, "NumberOfEntries=1\nFile1=http://s/3\n");
    const QString binary = writeFile(u"noise.m3u8"_s, QByteArray("\xff\x00\x01\x02", 4));
    // Holds a valid M3U list on purpose: it is turned away for its extension, not for its content.
    const QString other = writeFile(u"notes.txt"_s, "#EXTM3U\n#EXTINF:-1,N\nhttp://s/n\n");
    // Drafts and failures each follow this order, which the index checks below rely on.
    paths->files = {
        first, out.filePath(u"folder.m3u"_s), out.filePath(u"gone.pls"_s), second, upper, binary,
        other};

    const PlaylistFilesResult result = radioSync(content->loadPlaylistsFromFiles());
    QStringList keys;
    // The second "list" gets a number instead of replacing the first, and UP.PLS is taken although
    // its extension is in capitals.
    for (const auto& [key, audios] : result.drafts) keys.append(key);
    // Named without the file's extension: it is the file's, not the playlist's.
    EXPECT_EQ(keys, (QStringList{u"list"_s, u"list (2)"_s, u"UP"_s}));
    // Shows that the numbered draft holds the second file's entries and not those of the first.
    EXPECT_EQ(result.drafts[1].second.value(0).url(), u"http://s/2"_s);
    EXPECT_EQ(result.drafts[2].second.value(0).url(), u"http://s/3"_s);
    // A file that gave nothing, or is of another kind, is named with its reason.
    ASSERT_EQ(result.failures.size(), 4);
    EXPECT_TRUE(result.failures[0].startsWith(u"folder.m3u: "_s));
    EXPECT_TRUE(result.failures[1].startsWith(u"gone.pls: "_s));
    EXPECT_EQ(result.failures[2], u"noise.m3u8: No entry found"_s);
    EXPECT_TRUE(result.failures[3].startsWith(u"notes.txt: "_s));

    // Some entries missing: the rest is a draft, and the missing are counted and named.
    paths->files = {writeFile(u"half.m3u"_s, "http://s/ok\n/nowhere/a.mp3\n/nowhere/b.mp3\n"),
                    writeFile(u"none.m3u"_s, "/nowhere/c.mp3\n")};
    // half.m3u has three entries: the web address is kept, and the two local paths that don't
    // exist are counted, with the first one named. none.m3u loses its one entry, so it gives a
    // failure and no draft, worded in the singular.
    const PlaylistFilesResult half = radioSync(content->loadPlaylistsFromFiles());
    ASSERT_EQ(half.drafts.size(), 1);
    EXPECT_EQ(half.drafts[0].first, u"half"_s);
    EXPECT_EQ(half.failures,
              (QStringList{u"half.m3u: 2 entries not found, the first: /nowhere/a.mp3"_s,
                           u"none.m3u: 1 entry not found: /nowhere/c.mp3"_s}));
}

// The reasons are the user's language, not English, whatever the locale.
TEST_F(CustomContent, PlaylistFileFailuresAreWordedInTheUsersLanguage) {
    LocalizationScope kazakh{QStringList{u"kk_KZ"_s}};
    QDir(out.path()).mkdir(u"folder.m3u"_s);
    paths->files = {writeFile(u"notes.txt"_s, "http://s/n\n"),
                    writeFile(u"half.m3u"_s, "http://s/ok\n/nowhere/a.mp3\n/nowhere/b.mp3\n"),
                    writeFile(u"none.m3u"_s, "/nowhere/c.mp3\n"),
                    out.filePath(u"folder.m3u"_s),
                    out.filePath(u"gone.pls"_s),
                    writeFile(u"noise.m3u8"_s, QByteArray("\xff\x00\x01\x02", 4))};
    // Six files bring six reasons, in the order they were picked. half.m3u is among them even
    // though part of it could be read.
    const PlaylistFilesResult result = radioSync(content->loadPlaylistsFromFiles());
    EXPECT_EQ(result.failures,
              (QStringList{u"notes.txt: M3U немесе PLS ойнату тізімі емес"_s,
                           u"half.m3u: 2 жазба табылмады, біріншісі: /nowhere/a.mp3"_s,
                           u"none.m3u: 1 жазба табылмады: /nowhere/c.mp3"_s,
                           u"folder.m3u: Кәдімгі файл емес"_s, u"gone.pls: Файл енді жоқ"_s,
                           u"noise.m3u8: Бірде-бір жазба табылмады"_s}));
}

// So are those of the OPML imports, read on a worker: a file that is no OPML, a feed that is
// no web feed, stations that are no id or that the directory does not know; and the M3U export's.
TEST_F(CustomContent, OpmlAndExportFailuresAreWordedInTheUsersLanguage) {
    LocalizationScope kazakh{QStringList{u"kk_KZ"_s}};
    // Unlike importFailures, this takes any exception and returns the text a user would see. An
    // empty string means the task finished. The text is fetched inside the handler, where
    // std::current_exception still refers to the failure.
    auto failureOf = [](QCoro::Task<void> task) {
        try {
            radioSync(std::move(task));
        } catch (...) {
            return ObjectX::localizedErrorMessage(std::current_exception());
        }
        return QString();
    };
    // Three ways of being unreadable, each with its own message: no body element, elements left
    // open, and an encoding that isn't supported.
    paths->file = writeFile(u"bad.opml"_s, "<opml><head/></opml>");
    EXPECT_EQ(failureOf(content->importPodcastsFromOpmlFile()), u"<body> элементі табылмады"_s);
    paths->file = writeFile(u"broken.opml"_s, "<opml><head>");
    EXPECT_EQ(failureOf(content->importStarredStationsFromOpmlFile()), u"XML кірісі жарамсыз"_s);
    paths->file = writeFile(u"odd.opml"_s, "<?xml version=\"1.0\" encoding=\"x-made-up\"?><opml/>");
    EXPECT_EQ(failureOf(content->importPodcastsFromOpmlFile()),
              u"Қолдау көрсетілмейтін кодтау: x-made-up"_s);

    paths->file = writeFile(u"feeds.opml"_s,
                            "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/>"
                            "<body><outline xmlUrl=\"ftp://x/feed\"/></body></opml>");
    EXPECT_EQ(importFailures(content->importPodcastsFromOpmlFile()),
              QStringList{u"ftp://x/feed: http немесе https арнасы емес"_s});
    // "no-id" fails for its shape. The second station has a valid id, but nothing was put in the
    // directory in this test, and the outline has no url to fall back on, so it counts as not
    // found.
    paths->file =
        writeFile(u"stations.opml"_s, (u"<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>"
                                       "<outline text=\"S\"><outline text=\"no-id\"/>"
                                       "<outline text=\"%1\"/></outline></body></opml>"_s)
                                          .arg(contentStationA)
                                          .toUtf8());
    EXPECT_EQ(importFailures(content->importStarredStationsFromOpmlFile()),
              (QStringList{u"no-id: Станция идентификаторы емес"_s,
                           contentStationA + u": Радио каталогынан табылмады"_s}));

    // Even an empty playlist gets a file on export, so the folder of the same name is enough to
    // make the export fail.
    radioSync(collections->applyPlaylistChange(
        {.id = u"blocked"_s, .audios = QList<Audio>{}, .action = PlaylistAction::create}));
    QDir(out.path()).mkdir(u"blocked.m3u"_s);
    // The export's task isn't a Task<void>, so a small coroutine wraps it to fit failureOf. The
    // lambda is a temporary, but it lives to the end of the full expression, and radioSync has
    // finished by then, so its captured this stays valid while the coroutine runs.
    EXPECT_TRUE(failureOf([this]() -> QCoro::Task<void> {
                    co_await content->exportPlaylistsAndPinnedAlbumsToM3Us();
                }())
                    .startsWith(u"Жазылмады:\nblocked.m3u: "_s));
}

// Every failing feed is kept for a list, but the message names the first few, each elided, and
// counts the rest: it is shown in one label, which lays out all it holds at once.
TEST_F(CustomContent, ManyFailingFeedsComeBackAsTheFirstFewAndACount) {
    LocalizationScope english{QStringList{u"en"_s}};
    QByteArray doc = "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>";
    // One address of 1 MiB, placed first so that it is among the lines shown. Without eliding, it
    // alone would break the size limit checked below.
    const QByteArray longPath(1 << 20, 'p');
    doc += "<outline type=\"rss\" xmlUrl=\"ftp://x/" + longPath + "\"/>";
    for (int i = 0; i < 2000; ++i)
        doc += "<outline type=\"rss\" xmlUrl=\"ftp://x/" + QByteArray::number(i) + "\"/>";
    doc += "</body></opml>";
    paths->file = writeFile(u"failing.opml"_s, doc);
    try {
        radioSync(content->importPodcastsFromOpmlFile());
        ADD_FAILURE() << "no failure";
    } catch (const CustomContentImportException& e) {
        // The long address plus 2000 short ones: the full list is kept, however little of it is
        // shown.
        EXPECT_EQ(e.lines().size(), 2001);
        const QString shown = QString::fromUtf8(e.what());
        EXPECT_LT(shown.size(), 3000);
        const QString localized = e.localizedMessage(AppLocalizations::of());
        const QStringList lines = localized.split(u'\n');
        // A heading, the failures shown, and a closing count. With 2001 failures and 1996 counted
        // as more, five are shown, so there are seven lines.
        ASSERT_EQ(lines.size(), 1 + CustomContentImportException::shownLines + 1);
        EXPECT_EQ(lines.first(), AppLocalizations::of().failedToImport());
        EXPECT_EQ(lines.last(), AppLocalizations::of().andCountMore(1996));
        // Index 0 is the heading and index 1 the long address, so the first short address is at
        // index 2.
        EXPECT_TRUE(lines[2].startsWith(u"ftp://x/0: "_s));
    }
}

// Counts its paints; a timer asks for one on every turn of the event loop.
class PaintProbe : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// 200,000 feeds that all fail, through the import button and its waiting dialog: the window
// goes on painting while the failures come back and after the dialog shows them, and the
// dialog names the first few and counts the rest.
TEST_F(CustomContent, TheWindowKeepsPaintingWhile200000FailuresComeBack) {
    LocalizationScope english{QStringList{u"en"_s}};
    QByteArray doc = "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>";
    for (int i = 0; i < 200000; ++i)
        doc += "<outline type=\"rss\" xmlUrl=\"http://feeds.test/" + QByteArray::number(i) + "\"/>";
    doc += "</body></opml>";
    paths->file = writeFile(u"huge.opml"_s, doc);
    // Fails fast, as a host that does not resolve, after a turn of the event loop.
    content->setSubscribeStep([](QString) -> QCoro::Task<std::optional<QString>> {
        // Suspends even with a delay of zero, so control goes back to the event loop for each feed
        // and a paint can come in between.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        co_return u"Host feeds.test not found"_s;
    });
    ServiceRegistry services;
    // The buttons are given the scope and a pointer to a member function, not the service itself,
    // so the service has to be registered for them to find.
    services.registerInstance(content);
    StateScope scope(services, {});
    QWidget window;
    window.resize(800, 700);
    // Owned by the window through setParent, so it isn't deleted here.
    auto* probe = new PaintProbe;
    probe->setParent(&window);
    probe->setGeometry(0, 0, 50, 50);
    CollectionTransferButtons::Setup setup;
    setup.importAction = {u"importPodcasts"_s, u"Import"_s, u"Importing"_s};
    setup.importer = &CustomContentService::importPodcastsFromOpmlFile;
    // Runs after an import that failed for some items: the others may have been taken.
    int reloads = 0;
    setup.afterImport = [&reloads] { ++reloads; };
    const auto buttons = CollectionTransferButtons::build(&window, scope, std::move(setup));
    buttons.row->setParent(&window);
    window.show();
    // A timer with interval 0 fires whenever the event loop comes round, and update() merely asks
    // for a paint. The count therefore stands still while something blocks the UI thread.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, probe, [probe] { probe->update(); });
    repaint.start(0);

    buttons.importButton->click();
    // Looked up right after the click, without running the event loop: the dialog must already be
    // a child of the window when click() returns.
    auto* view = window.findChild<ConfirmationDialogView*>();
    ASSERT_NE(view, nullptr);
    // Taken once the dialog is open, so that paints made while the window was being set up don't
    // count.
    const int before = probe->paints;
    ASSERT_TRUE(waitUntil([view] { return view->isFailed(); }, std::chrono::minutes(5)));
    EXPECT_GT(probe->paints, before + 10);
    // A second baseline, taken once the dialog has its error text. Laying out that text happens
    // from here on, and a text that is too long would stall the paints that follow.
    const int shown = probe->paints;
    EXPECT_TRUE(waitUntil([&] { return probe->paints > shown + 10; }, std::chrono::seconds(30)));
    const QStringList lines = view->errorText().split(u'\n');
    ASSERT_EQ(lines.size(), 1 + CustomContentImportException::shownLines + 1);
    EXPECT_EQ(lines.first(), AppLocalizations::of().failedToImport());
    EXPECT_EQ(lines[1], u"http://feeds.test/0: Host feeds.test not found"_s);
    // Five of the 200,000 failures are named, which leaves 199,995 for the count.
    EXPECT_EQ(lines.last(), AppLocalizations::of().andCountMore(200000 - 5));
    // Renders the dialog with its error text into an image, so drawing it is exercised as well.
    EXPECT_FALSE(view->grab().isNull());
    // Once for the whole import, not once for each failed feed.
    EXPECT_EQ(reloads, 1);
}

// OPML 1.x gives a feed as "url" on an outline typed "rss"; a station's "url" is no feed. A
// file that names no feed (or no station) is a failure, not a quiet success.
TEST_F(CustomContent, OpmlOneFeedsAreReadAndAFileWithoutAnyIsAFailure) {
    LocalizationScope english{QStringList{u"en"_s}};
    const QString one = feed(u"one"_s);
    // There is no xmlUrl here, so the feed can be found just through its url together with the
    // type "rss".
    paths->file = writeFile(u"v1.opml"_s, (u"<?xml version=\"1.0\"?><opml version=\"1.0\">"
                                           "<head/><body><outline text=\"One\" type=\"rss\" "
                                           "url=\"%1\"/></body></opml>"_s)
                                              .arg(one)
                                              .toUtf8());
    radioSync(content->importPodcastsFromOpmlFile());
    EXPECT_EQ(subscribed(), QStringList{one});

    // Holding the import as a member pointer lets the one loop below run both the podcast and the
    // station import.
    struct Case {
        const char* name;
        QByteArray body;
        QCoro::Task<void> (CustomContentService::*import)();
        CustomContentNothingFoundException::Kind kind;
    };
    // The four cases are a body with nothing in it, links and a group without any feed, a stations
    // file whose url belongs to an outline not typed "rss", and a stations group with no station
    // inside.
    const Case cases[] = {
        {"empty body", "", &CustomContentService::importPodcastsFromOpmlFile,
         CustomContentNothingFoundException::Kind::feeds},
        {"links only",
         "<outline text=\"x\" type=\"link\" url=\"http://web.test/\"/>"
         "<outline text=\"Group\"><outline text=\"y\"/></outline>",
         &CustomContentService::importPodcastsFromOpmlFile,
         CustomContentNothingFoundException::Kind::feeds},
        {"stations file read as podcasts",
         "<outline text=\"S\"><outline text=\"11111111-aaaa-4bbb-8ccc-000000000001\" "
         "url=\"http://stream/a\"/></outline>",
         &CustomContentService::importPodcastsFromOpmlFile,
         CustomContentNothingFoundException::Kind::feeds},
        {"no station", "<outline text=\"Starred Stations\"/>",
         &CustomContentService::importStarredStationsFromOpmlFile,
         CustomContentNothingFoundException::Kind::stations},
    };
    for (const Case& c : cases) {
        paths->file = writeFile(u"nothing.opml"_s,
                                "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>" +
                                    c.body + "</body></opml>");
        // Catches just the "nothing found" exception, so a failure of another kind escapes and
        // fails the test.
        try {
            // std::shared_ptr has no ->* operator, so the service is dereferenced first and the
            // member pointer applied with .* instead.
            radioSync(((*content).*c.import)());
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const CustomContentNothingFoundException& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name;
            EXPECT_EQ(e.localizedMessage(AppLocalizations::of()),
                      c.kind == CustomContentNothingFoundException::Kind::feeds
                          ? AppLocalizations::of().noFeedFoundInFile()
                          : AppLocalizations::of().noStationFoundInFile())
                << c.name;
        }
    }
    // The subscription made from the first file is still the only one, so none of the failed
    // imports changed anything.
    EXPECT_EQ(subscribed(), QStringList{one});
    EXPECT_TRUE(radioSync(radio->getStarredStations()).isEmpty());
}

// Names a file system refuses, or that differ only in case, or that are too long for a file
// name, come back as they were: the file carries the name.
TEST_F(CustomContent, PlaylistNamesComeBackFromTheirFiles) {
    // A real file is needed, because an entry whose local path doesn't exist would be reported as
    // missing when the lists are loaded again. Despite its name, this variable holds the file's
    // path.
    const QString title = AudioFixtures::write(out.path(), u"04 - Moon Silver & Rain"_s,
                                               FixtureFormat::mp3, FixtureTags{}, 1000);
    const Audio untagged = Audio::local(title);
    // "mix" stands before "Mix" here, the other way round from the export test above, so this time
    // "Mix" gets the number. The last name is 120 characters but 240 bytes in UTF-8, even before
    // an extension is added.
    const QStringList names{u"Rock: 80s"_s,    u"AC/DC – Best"_s, u"What?"_s,      u".hidden"_s,
                            u"mix"_s,          u"Mix"_s,          u"a\\b|c"_s,     u"<Star*>"_s,
                            u"Say \"hi\""_s,   u"Ünïcødé"_s,      u"Café & Bar"_s, u"12"_s,
                            QString(120, u'é')};
    for (const QString& name : names)
        radioSync(collections->applyPlaylistChange(
            {.id = name, .audios = QList<Audio>{untagged}, .action = PlaylistAction::create}));
    // Kept apart from the folder with the audio file, since every file listed in here is loaded as
    // a playlist below.
    QTemporaryDir backup;
    paths->folder = backup.path();
    EXPECT_TRUE(radioSync(content->exportPlaylistsAndPinnedAlbumsToM3Us()));
    QFile mixFile(backup.filePath(u"Mix (2).m3u"_s));
    ASSERT_TRUE(mixFile.open(QIODevice::ReadOnly));
    // No empty artist before the dash of an untagged title.
    const QByteArray mix = mixFile.readAll();
    EXPECT_TRUE(mix.startsWith("#EXTM3U\n#PLAYLIST:Mix\n#EXTINF:")) << mix.toStdString();
    // The entry ends with the title on its own and then the file's path. The duration before the
    // comma is left out of the comparison.
    EXPECT_TRUE(mix.endsWith(", " + untagged.title()->toUtf8() + "\n" + title.toUtf8() + "\n"))
        << mix.toStdString();
    EXPECT_FALSE(mix.contains(",  - ")) << mix.toStdString();

    // With the playlists gone from the database, the names can come back from the files alone.
    for (const QString& name : names) radioSync(collections->deletePlaylist(name));
    paths->files.clear();
    // The listing leaves out hidden files, so the list called ".hidden" is found just because its
    // file is not named with a leading dot.
    for (const QString& file : QDir(backup.path()).entryList(QDir::Files))
        paths->files.append(backup.filePath(file));
    const PlaylistFilesResult loaded = radioSync(content->loadPlaylistsFromFiles());
    EXPECT_TRUE(loaded.failures.isEmpty()) << loaded.failures.join(u'\n').toStdString();
    QStringList back;
    for (const auto& [name, audios] : loaded.drafts) back.append(name);
    // Files come in the order of the folder and not in that of creation, so both sides are sorted
    // before they are compared.
    back.sort();
    QStringList expected = names;
    expected.sort();
    EXPECT_EQ(back, expected);
}

// A feed reader's list of 200,000 outlines: read on a worker while the UI thread goes on
// with its events (a tick that finds the pool busy happened during the read).
TEST_F(CustomContent, LargeOpmlIsReadWhileTheUiThreadGoesOn) {
    // The one real feed in the file is subscribed beforehand, so the test is about reading the
    // file and not about adding feeds.
    const QString one = feed(u"one"_s);
    subscribe(one);
    QByteArray doc = "<?xml version=\"1.0\"?><opml version=\"1.0\"><head/><body>";
    doc += "<outline type=\"rss\" text=\"One\" xmlUrl=\"" + one.toUtf8() + "\"/>";
    // Outlines of type "folder" without any address: they make the file long to read, but add
    // neither feeds nor failures.
    for (int i = 0; i < 200000; ++i)
        doc += "<outline title=\"Folder " + QByteArray::number(i) + "\" type=\"folder\"/>";
    doc += "</body></opml>";
    paths->file = writeFile(u"big.opml"_s, doc);

    int busyTicks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&busyTicks] {
        // The ticker runs on the UI thread, so a tick that sees an active pool thread shows that
        // events were handled while work went on elsewhere. Reading on the UI thread would hold
        // the ticks back until the read was over.
        if (QThreadPool::globalInstance()->activeThreadCount() > 0) ++busyTicks;
    });
    ticker.start(0);
    radioSync(content->importPodcastsFromOpmlFile());
    ticker.stop();
    // One such tick is enough, which keeps the test independent of how fast the machine reads the
    // file.
    EXPECT_GT(busyTicks, 0);
    EXPECT_EQ(subscribed(), QStringList{one});
}

}  // namespace
