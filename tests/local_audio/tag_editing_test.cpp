/*
 * Runs tag edits through the audio service on real audio files and a real library database, and
 * then checks both sides. The file is read back by an ffprobe process, which must be installed,
 * and the library by SQL. Most tests store a title with stored(), edit it with change() or
 * failure(), and compare the file's tags, the library row and the returned title. The fixture at
 * the end puts a state scope on top of the same service to check the manager's draft, result and
 * error.
 */
#include "library_test_util.h"

#include "local_audio/data/change_metadata_exception.h"
#include "local_audio/manager/change_local_meta_data_manager.h"
#include "local_audio/persistence/library_tag_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/service/tag_writer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/audio_fixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <unistd.h>

using TagEditKind = ChangeMetadataException::Kind;

namespace {

// What an independent reader finds in a file: its tags (keys in lower case; Ogg keeps them
// on the audio stream, the others on the container) and its attached pictures.
struct TagEditProbe {
    bool valid = false;
    QMap<QString, QString> tags;
    QStringList pictures;  // "png 16x12"

    QString tag(const QString& key) const { return tags.value(key.toLower()); }
};

// Starts ffprobe, waits up to 30 seconds and turns its JSON into tags and pictures. If it fails or
// prints nothing, the JSON is an empty object and the result is not valid, so tests look at valid
// before they trust a tag.
TagEditProbe tagEditProbe(const QString& path) {
    QProcess p;
    p.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-print_format"_s, u"json"_s, u"-show_format"_s,
                           u"-show_streams"_s, path});
    p.waitForFinished(30000);
    TagEditProbe out;
    const QJsonObject json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // The exit code alone is not enough: the file also needs a duration above 0. ffprobe gives the
    // duration as text, hence the way through a string, and a missing one counts as 0.
    out.valid = p.exitCode() == 0 &&
                json.value(u"format"_s).toObject().value(u"duration"_s).toString().toDouble() > 0;
    // Called for the container first and the audio stream after it. insert() replaces, so where
    // both have a key the stream's value stays.
    auto addTags = [&out](const QJsonObject& tags) {
        for (auto it = tags.begin(); it != tags.end(); ++it)
            out.tags.insert(it.key().toLower(), it.value().toString());
    };
    addTags(json.value(u"format"_s).toObject().value(u"tags"_s).toObject());
    for (const QJsonValue& v : json.value(u"streams"_s).toArray()) {
        const QJsonObject stream = v.toObject();
        // ffprobe lists an attached picture as a stream of its own, told apart by this flag. An 8
        // by 8 JPEG cover becomes "mjpeg 8x8", after the name of the codec.
        if (stream.value(u"disposition"_s).toObject().value(u"attached_pic"_s).toInt() == 1) {
            out.pictures.append(u"%1 %2x%3"_s.arg(stream.value(u"codec_name"_s).toString())
                                    .arg(stream.value(u"width"_s).toInt())
                                    .arg(stream.value(u"height"_s).toInt()));
        } else if (stream.value(u"codec_type"_s).toString() == u"audio"_s) {
            addTags(stream.value(u"tags"_s).toObject());
        }
    }
    return out;
}

// A file that cannot be opened gives empty bytes. The tests that take permissions away leave the
// owner's right to read, so their bytes can still be compared.
QByteArray tagEditBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QList<FixtureFormat> kTagEditFormats{FixtureFormat::mp3, FixtureFormat::flac,
                                           FixtureFormat::ogg, FixtureFormat::m4a};

// Holds a service whose two database objects use the same database the tests query, with its files
// in a folder below the temporary one. Settings go to a file there too and secrets stay in memory,
// so a test leaves nothing behind on the machine.
class TagEditTest : public LibraryDbTest {
protected:
    QString folder = tmp.path() + u"/music"_s;
    std::shared_ptr<LocalAudioService> service;

    void SetUp() override {
        QDir().mkpath(folder);
        auto store = sync(PreferencesStore::load(tmp.path() + u"/preferences.json"_s));
        auto settings =
            sync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        service = std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db),
                                                      settings, LocalAudioScanner(),
                                                      std::make_shared<LibraryTagDao>(db));
    }

    // Fills every field with a value the tests can recognise, so that an edit which touches more
    // than its own field shows. The totals 10 and 2 reveal a lost total, and the 8 by 8 cover
    // differs from the 16 by 12 one used as a replacement. Each call returns its own copy, which a
    // test may change first.
    static FixtureTags tags(const QString& title = u"Song"_s) {
        FixtureTags t;
        t.title = title;
        t.artist = u"Abba"_s;
        t.album = u"Gold"_s;
        t.albumArtist = u"Abba"_s;
        t.genre = u"Pop"_s;
        t.trackNumber = 3;
        t.trackTotal = 10;
        t.discNumber = 1;
        t.discTotal = 2;
        t.pictures = {AudioFixtures::jpegCover(8, 8)};
        return t;
    }
    // A title in the folder and the library, as the scan stores it.
    Audio stored(FixtureFormat format, const QString& name = u"song"_s,
                 const FixtureTags& t = tags()) {
        const QString path = AudioFixtures::write(folder, name, format, t, 300);
        AudioLocalOptions options;
        options.getImage = true;
        const Audio audio = Audio::local(path, options);
        sync(importer.persistAudios({audio}));
        return audio;
    }
    Audio change(const Audio& audio, const ChangeMetadataCapsule& capsule) {
        return sync(service->changeMetadata(audio, capsule));
    }
    // Runs a save that is expected to fail and returns the reason; an empty result means it went
    // through. Exceptions of another type are not caught and fail the test.
    std::optional<TagEditKind> failure(const Audio& audio, const ChangeMetadataCapsule& capsule) {
        try {
            change(audio, capsule);
        } catch (const ChangeMetadataException& e) {
            return e.kind();
        }
        return std::nullopt;
    }
    // Joins the columns with "|": title, artist, album artist, the album's name and artist, genre,
    // track, disc, disc total. The fixture's title gives "Song|Abba|Abba|Gold|Abba|Pop|3|1|2", and
    // a missing value shows as "-". The left join keeps the row of a title without album, and
    // value(0) gives an empty text if there is no row.
    QString trackRow(const QString& path) {
        return rows(
                   u"SELECT t.name, t.artist, t.album_artist, a.name, a.artist, t.genre, "
                   u"t.track_number, "
                   "t.disc_number, t.disc_total FROM track_table t LEFT JOIN album_table a ON a.id "
                   "= t.album "
                   "WHERE t.path = '%1'"_s.arg(path))
            .value(0);
    }
};

TEST_F(TagEditTest, ATitleEditWritesOnlyTheTitleInEveryFormat) {
    // Mixes accented Latin, Japanese and an emoji. The emoji takes two UTF-16 units, so a writer
    // that cut or converted the text wrongly would show it here.
    const QString title = u"Süß – 日本語 🎵"_s;
    // What plays the title hears of each save, with the title as saved.
    QList<Audio> told;
    service->setTagsSavedHook([&told](const Audio& saved) { told << saved; });
    for (FixtureFormat format : kTagEditFormats) {
        SCOPED_TRACE(AudioFixtures::name(format).toStdString());
        const Audio audio = stored(format);
        const Audio changed = change(audio, {.title = title});
        ASSERT_FALSE(told.isEmpty());
        // Equality does not look at the title: audio still carries the old one and compares equal
        // all the same. The new title therefore needs the check of its own below.
        EXPECT_EQ(told.last(), audio);
        EXPECT_EQ(told.last().title(), title);

        const TagEditProbe probe = tagEditProbe(*audio.path());
        ASSERT_TRUE(probe.valid);
        EXPECT_EQ(probe.tag(u"title"_s), title);
        EXPECT_EQ(probe.tag(u"artist"_s), u"Abba"_s);
        EXPECT_EQ(probe.tag(u"album"_s), u"Gold"_s);
        EXPECT_EQ(probe.tag(u"genre"_s), u"Pop"_s);
        // The edit named no pictures, so the cover has to come through the rewrite unchanged.
        EXPECT_EQ(probe.pictures, QStringList{u"mjpeg 8x8"_s});
        EXPECT_EQ(trackRow(*audio.path()), title + u"|Abba|Abba|Gold|Abba|Pop|3|1|2"_s);
        EXPECT_EQ(changed.title(), title);
        EXPECT_EQ(changed.albumDbId(),
                  sync(queries.findAlbumIdForArtistAndAlbum(u"Gold"_s, u"Abba"_s)));
    }
}

// Only the artist is given, yet the album artist in the library goes along and the album becomes
// Gold under Queen. The row moves from "Song|Abba|Abba|Gold|Abba" to
// "Song|Queen|Queen|Gold|Queen", while the file's album tag stays Gold.
TEST_F(TagEditTest, AnArtistChangeMovesTheTitleToTheAlbumOfThatNameUnderTheNewArtist) {
    for (FixtureFormat format : kTagEditFormats) {
        SCOPED_TRACE(AudioFixtures::name(format).toStdString());
        const Audio audio = stored(format, u"moved-"_s + AudioFixtures::name(format));
        const Audio changed = change(audio, {.artist = u"Queen"_s});

        const TagEditProbe probe = tagEditProbe(*audio.path());
        ASSERT_TRUE(probe.valid);
        EXPECT_EQ(probe.tag(u"artist"_s), u"Queen"_s);
        EXPECT_EQ(probe.tag(u"album"_s), u"Gold"_s);
        EXPECT_EQ(trackRow(*audio.path()), u"Song|Queen|Queen|Gold|Queen|Pop|3|1|2"_s);
        EXPECT_EQ(changed.artist(), u"Queen"_s);
        EXPECT_EQ(changed.albumArtist(), u"Queen"_s);
        EXPECT_EQ(changed.albumDbId(),
                  sync(queries.findAlbumIdForArtistAndAlbum(u"Gold"_s, u"Queen"_s)));
    }
    // One new album for all four; the old one stays.
    EXPECT_EQ(rows(u"SELECT name, artist FROM album_table ORDER BY id"_s),
              (QStringList{u"Gold|Abba"_s, u"Gold|Queen"_s}));
}

TEST_F(TagEditTest, AnEmptyAlbumLeavesTheTitleWithoutAlbum) {
    for (FixtureFormat format : kTagEditFormats) {
        SCOPED_TRACE(AudioFixtures::name(format).toStdString());
        const Audio audio = stored(format);
        // A present but empty text removes the value; an absent field would leave it alone. The
        // tag disappears from the file, and the library row shows "-" for both album columns.
        const Audio changed = change(audio, {.album = u""_s});

        const TagEditProbe probe = tagEditProbe(*audio.path());
        ASSERT_TRUE(probe.valid);
        EXPECT_FALSE(probe.tags.contains(u"album"_s)) << probe.tag(u"album"_s).toStdString();
        EXPECT_EQ(trackRow(*audio.path()), u"Song|Abba|Abba|-|-|Pop|3|1|2"_s);
        EXPECT_EQ(changed.album(), std::nullopt);
        EXPECT_EQ(changed.albumDbId(), std::nullopt);
    }
}

TEST_F(TagEditTest, DiscNumberAndTotalAreWrittenAndTheTrackKeepsItsTotal) {
    for (FixtureFormat format : kTagEditFormats) {
        SCOPED_TRACE(AudioFixtures::name(format).toStdString());
        const Audio audio = stored(format);
        // Blanks around a number are ignored, so " 4 " is saved as 4. The track total is not part
        // of this edit and must survive from the file.
        const Audio changed =
            change(audio, {.trackNumber = u" 4 "_s, .discNumber = u"2"_s, .discTotal = u"5"_s});

        const TagEditProbe probe = tagEditProbe(*audio.path());
        ASSERT_TRUE(probe.valid);
        EXPECT_EQ(probe.tag(u"disc"_s), u"2/5"_s);
        // FLAC and Ogg keep the track total in a field of its own, so the track reads "4" beside a
        // total of "10". MP3 and M4A have both in one value, "4/10". The disc reads "2/5" in all
        // four.
        if (format == FixtureFormat::flac || format == FixtureFormat::ogg) {
            EXPECT_EQ(probe.tag(u"track"_s), u"4"_s);
            EXPECT_EQ(probe.tag(u"tracktotal"_s), u"10"_s);
            EXPECT_EQ(probe.tag(u"disctotal"_s), u"5"_s);
        } else {
            EXPECT_EQ(probe.tag(u"track"_s), u"4/10"_s);
        }
        EXPECT_EQ(trackRow(*audio.path()), u"Song|Abba|Abba|Gold|Abba|Pop|4|2|5"_s);
        EXPECT_EQ(changed.trackNumber(), 4);
        EXPECT_EQ(changed.discNumber(), 2);
        EXPECT_EQ(changed.discTotal(), 5);
        // The library's own reader, as a rescan would read the file.
        const Audio reread = Audio::local(*audio.path());
        EXPECT_EQ(reread.trackNumber(), 4);
        EXPECT_EQ(reread.discNumber(), 2);
        EXPECT_EQ(reread.discTotal(), 5);
    }
}

// Such a number is passed over and the save still succeeds, since change() would otherwise throw.
// Numbers start at 1, and 70000 is refused although it is whole. An empty text does not remove the
// number, unlike an empty artist or album.
TEST_F(TagEditTest, ANumberThatIsNotWholeIsSavedNowhere) {
    const Audio audio = stored(FixtureFormat::mp3);
    for (const QString& text : {u""_s, u"x"_s, u"3.5"_s, u"-2"_s, u"0"_s, u"70000"_s}) {
        SCOPED_TRACE(text.toStdString());
        const Audio changed = change(audio, {.trackNumber = text, .discNumber = text});
        const TagEditProbe probe = tagEditProbe(*audio.path());
        EXPECT_EQ(probe.tag(u"track"_s), u"3/10"_s);
        EXPECT_EQ(probe.tag(u"disc"_s), u"1/2"_s);
        EXPECT_EQ(trackRow(*audio.path()), u"Song|Abba|Abba|Gold|Abba|Pop|3|1|2"_s);
        EXPECT_EQ(changed.trackNumber(), 3);
        EXPECT_EQ(changed.discNumber(), 1);
    }
}

TEST_F(TagEditTest, ANewCoverReplacesTheArtOfTheWholeAlbum) {
    for (FixtureFormat format : kTagEditFormats) {
        SCOPED_TRACE(AudioFixtures::name(format).toStdString());
        // Each format uses the same album, so art from the round before would still be in the
        // table and the single row expected below would not hold.
        sync(db->run([](SqlConnection& c) { c.execute(u"DELETE FROM album_art_table"_s); }));
        const Audio audio = stored(format, u"a"_s);
        const Audio other = stored(format, u"b"_s);
        const QByteArray png = AudioFixtures::pngImage(16, 12, Qt::green);
        // Given as JPEG: the bytes decide.
        const QList<MetadataPicture> pictures{{png, u"image/jpeg"_s, 3}};
        change(audio, {.pictures = pictures});

        const TagEditProbe probe = tagEditProbe(*audio.path());
        ASSERT_TRUE(probe.valid);
        EXPECT_EQ(probe.pictures, QStringList{u"png 16x12"_s});
        const qint64 album = *sync(queries.findAlbumIdForArtistAndAlbum(u"Gold"_s, u"Abba"_s));
        EXPECT_EQ(sync(albumArt.getAlbumCover(album)), png);
        EXPECT_EQ(rows(u"SELECT picture_mime_type FROM album_art_table"_s),
                  QStringList{u"image/png"_s});
        // The new art belongs to the album in the library, which both titles share. Only the
        // edited file is rewritten; the other one keeps its own 8 by 8 picture.
        EXPECT_EQ(tagEditProbe(*other.path()).pictures, QStringList{u"mjpeg 8x8"_s});
    }
}

TEST_F(TagEditTest, TwoSavesStartedAtOnceLeaveAValidFileWithTheLaterValues) {
    for (FixtureFormat format : kTagEditFormats) {
        SCOPED_TRACE(AudioFixtures::name(format).toStdString());
        const Audio audio = stored(format);
        // A QCoro task starts when it is called, not when it is awaited, so the second save begins
        // before the first has been waited for. Both edit the same file, and the one called later
        // has to win in the file and in the library.
        auto first = service->changeMetadata(audio, {.title = u"First"_s, .album = u"One"_s});
        auto second = service->changeMetadata(audio, {.title = u"Second"_s, .album = u"Two"_s});
        const Audio a = sync(std::move(first));
        const Audio b = sync(std::move(second));
        // Each call returns the title as it saved it, even though the other save touched the same
        // file.
        EXPECT_EQ(a.title(), u"First"_s);
        EXPECT_EQ(b.title(), u"Second"_s);

        const TagEditProbe probe = tagEditProbe(*audio.path());
        ASSERT_TRUE(probe.valid);
        EXPECT_EQ(probe.tag(u"title"_s), u"Second"_s);
        EXPECT_EQ(probe.tag(u"album"_s), u"Two"_s);
        // Takes the first five columns only, the ones from the title to the album's artist.
        EXPECT_EQ(trackRow(*audio.path()).section(u'|', 0, 4), u"Second|Abba|Abba|Two|Abba"_s);
        // No copy is left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Clears the folder so that the next format again finds just its own file when it counts.
        QFile::remove(*audio.path());
    }
}

// Covers two ways to an empty name: saving another field of a file that has no artist, and
// emptying the artist of one that has. Neither may add a row without a name to the artist table,
// and the second also takes the album artist out of the library row.
TEST_F(TagEditTest, NoArtistRowWithTheEmptyName) {
    FixtureTags t = tags();
    t.artist.reset();
    const Audio withoutArtist = stored(FixtureFormat::flac, u"plain"_s, t);
    change(withoutArtist, {.title = u"Renamed"_s});
    const Audio audio = stored(FixtureFormat::mp3);
    change(audio, {.artist = u""_s});

    EXPECT_EQ(rows(u"SELECT name FROM artist_table ORDER BY name"_s), QStringList{u"Abba"_s});
    EXPECT_FALSE(tagEditProbe(*audio.path()).tags.contains(u"artist"_s));
    EXPECT_EQ(trackRow(*audio.path()).section(u'|', 0, 2), u"Song|-|-"_s);
}

TEST_F(TagEditTest, AFailingSaveLeavesTheFileByteIdentical) {
    const bool root = ::geteuid() == 0;
    struct Case {
        // An empty prepare means the file is left as stored and the picture in the capsule is the
        // reason for the failure.
        const char* name;
        std::function<void(const QString& path)> prepare;
        ChangeMetadataCapsule capsule;
        TagEditKind expected;
    };
    // The eight bytes of the PNG signature come first, so the data passes as an image and only its
    // size can be refused. With the filler it is eight bytes over the limit.
    const QByteArray big =
        QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(TagWriter::kMaxPictureBytes, 'x');
    // One picture case also changes the title. The bad picture stops the save as a whole, so that
    // title must not reach the file or the library either.
    const QList<Case> cases{
        {"read-only file",
         [](const QString& p) { QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup); },
         {.title = u"New"_s},
         TagEditKind::notWritable},
        {"read-only folder",
         [this](const QString&) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         },
         {.title = u"New"_s},
         TagEditKind::notWritable},
        {"picture that is no image",
         {},
         {.title = u"New"_s, .pictures = QList<MetadataPicture>{{"<html>", u"image/png"_s, 3}}},
         TagEditKind::pictureNotImage},
        {"picture over 20 MiB",
         {},
         {.pictures = QList<MetadataPicture>{{big, u"image/png"_s, 3}}},
         TagEditKind::pictureTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (root && QByteArray(c.name) == "read-only folder") continue;  // root writes anyway
        const Audio audio = stored(FixtureFormat::mp3);
        if (c.prepare) c.prepare(*audio.path());
        // Read after prepare has run, so the comparison covers the save and nothing else.
        const QByteArray before = tagEditBytes(*audio.path());
        EXPECT_EQ(failure(audio, c.capsule), c.expected);
        EXPECT_EQ(tagEditBytes(*audio.path()), before);
        EXPECT_EQ(trackRow(*audio.path()).section(u'|', 0, 0), u"Song"_s);
        // Rights come back before the next steps: a file cannot be removed from a folder its owner
        // may not write to, and the next case has to write a new one there.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(*audio.path(), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QFile::remove(*audio.path());
    }

    // A vanished file, and one whose format the writer does not know.
    const Audio gone = stored(FixtureFormat::mp3);
    // Removed after it was stored, so the library still knows a title whose file is gone.
    QFile::remove(*gone.path());
    EXPECT_EQ(failure(gone, {.title = u"New"_s}), TagEditKind::fileMissing);
    const QString webm = AudioFixtures::writeWebm(folder, u"clip"_s, 300);
    const QByteArray before = tagEditBytes(webm);
    // This file was never imported. It is refused for its format, which shows that the format is
    // judged before a library row is needed.
    EXPECT_EQ(failure(Audio::withoutMetadata(webm), {.title = u"New"_s}),
              TagEditKind::unsupportedFormat);
    EXPECT_EQ(tagEditBytes(webm), before);
    EXPECT_EQ(failure(Audio(AudioData{}), {.title = u"New"_s}), TagEditKind::noPath);
}

TEST_F(TagEditTest, AWrittenFileWhoseLibraryUpdateFailedIsReportedAsFailed) {
    const Audio audio = stored(FixtureFormat::flac);
    // Without the table the library half of the save fails while the file half still works. The
    // test fixes the order of the two, file first and library second, and that the file is not put
    // back.
    sync(db->run([](SqlConnection& c) { c.execute(u"DROP TABLE album_table"_s); }));
    EXPECT_EQ(failure(audio, {.title = u"New"_s}), TagEditKind::databaseFailed);
    // The file keeps what was written; the error says so.
    EXPECT_EQ(tagEditProbe(*audio.path()).tag(u"title"_s), u"New"_s);
}

TEST_F(TagEditTest, PictureFilesAreJudgedByTheirBytes) {
    const QByteArray jpeg = AudioFixtures::jpegImage(4, 4, Qt::red);
    // JPEG bytes under a PNG name: the type reported below is image/jpeg, so the name has no say.
    const QString named = AudioFixtures::writeBytes(tmp.path(), u"cover.png"_s, jpeg);
    const MetadataPicture picture = sync(service->readPictureFile(named, 4));
    EXPECT_EQ(picture.data, jpeg);
    EXPECT_EQ(picture.mimeType, u"image/jpeg"_s);
    // The type is not read from the file; it is the number passed to readPictureFile().
    EXPECT_EQ(picture.pictureType, 4);

    auto kindOf = [this](const QString& path) -> std::optional<TagEditKind> {
        try {
            sync(service->readPictureFile(path));
        } catch (const ChangeMetadataException& e) {
            return e.kind();
        }
        return std::nullopt;
    };
    EXPECT_EQ(kindOf(AudioFixtures::writeBytes(tmp.path(), u"text.jpg"_s, "not an image")),
              TagEditKind::pictureNotImage);
    EXPECT_EQ(kindOf(AudioFixtures::writeBytes(
                  tmp.path(), u"big.png"_s,
                  QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(TagWriter::kMaxPictureBytes, 'x'))),
              TagEditKind::pictureTooLarge);
    // A missing picture has a kind of its own, so it is not mistaken for fileMissing, which
    // reports the audio file.
    EXPECT_EQ(kindOf(tmp.path() + u"/missing.png"_s), TagEditKind::pictureUnreadable);
}

// Fields present in the argument win and the others stay: title A and track 1, merged with title B
// and genre Rock, give B, Rock and 1. A field is therefore emptied with an empty value, not by
// leaving it out.
TEST(ChangeMetadataCapsuleTest, EditsMergeIntoTheDraft) {
    const ChangeMetadataCapsule draft{.title = u"A"_s, .trackNumber = u"1"_s};
    const ChangeMetadataCapsule next = draft.copyWith({.title = u"B"_s, .genre = u"Rock"_s});
    EXPECT_EQ(next,
              (ChangeMetadataCapsule{.title = u"B"_s, .genre = u"Rock"_s, .trackNumber = u"1"_s}));
    // An absent field never takes one out.
    EXPECT_EQ(next.copyWith({}), next);
}

class TagEditManagerTest : public TagEditTest {
protected:
    ServiceRegistry services;
    std::unique_ptr<StateScope> scope;

    void SetUp() override {
        // Has to run first, because it creates the service that is registered on the next line.
        TagEditTest::SetUp();
        services.registerInstance(service);
        scope = std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
    }
    // Drops the scope and the managers in it while the registry and the service they use still
    // exist.
    void TearDown() override { scope.reset(); }
};

TEST_F(TagEditManagerTest, SavesTheDraftAndKeepsAFailureInItsState) {
    const Audio audio = stored(FixtureFormat::m4a);
    auto editor = scope->watch(changeLocalMetaDataManagerProvider(audio));
    ChangeLocalMetaDataManager& manager = editor.manager();
    // Without a draft there is nothing to save and the result is empty, as it is after a failure.
    // The error in the state tells the two apart: here the state stays as it was at the start.
    EXPECT_EQ(sync(manager.save()), std::nullopt);  // nothing edited
    EXPECT_EQ(editor.state(), ChangeLocalMetaDataState{});

    manager.updateDraft({.title = u"New"_s});
    // The second edit joins the first in the draft, so one save writes both title and genre.
    manager.updateDraft({.genre = u"Jazz"_s});
    const std::optional<Audio> saved = sync(manager.save());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title(), u"New"_s);
    EXPECT_EQ(saved->genre(), u"Jazz"_s);
    // Compares addresses, not values: the state and the returned title share one record, so no
    // second copy can drift away from it.
    EXPECT_EQ(&editor.state().savedAudio->data(), &saved->data());
    EXPECT_EQ(editor.state().error, std::nullopt);
    // A successful save keeps the draft, so the fields go on showing what was edited, and the
    // saved title beside it lets them be marked as saved.
    EXPECT_EQ(editor.state().draft, (ChangeMetadataCapsule{.title = u"New"_s, .genre = u"Jazz"_s}));
    EXPECT_EQ(tagEditProbe(*audio.path()).tag(u"genre"_s), u"Jazz"_s);

    // A failure reaches the state; no saved title is left to mark the fields as saved.
    QFile::setPermissions(*audio.path(), QFile::ReadOwner);
    const QByteArray before = tagEditBytes(*audio.path());
    manager.updateDraft({.title = u"Newer"_s});
    EXPECT_EQ(sync(manager.save()), std::nullopt);
    EXPECT_EQ(editor.state().savedAudio, std::nullopt);
    ASSERT_TRUE(editor.state().error);
    EXPECT_EQ(editor.state().error->kind, TagEditKind::notWritable);
    EXPECT_EQ(tagEditBytes(*audio.path()), before);
}

}  // namespace
