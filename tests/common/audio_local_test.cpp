/*
 * Reads generated audio files back as Audio records and checks both the fields and the way a
 * failure is reported. The files go into a temporary directory and are read through Audio::local,
 * Audio::localAsync or TagReader::read; a Calls object supplies the callbacks and keeps the paths
 * they were given. The tests tell four outcomes apart: a good record, a parse failure that still
 * yields a record with placeholder tags, another read failure that does the same through onError,
 * and a refused path that goes to onError and then throws. Where a test needs exact tag bytes, the
 * written file is edited with TagLib or by a raw append before it is read.
 */
#include "common/data/audio.h"
#include "common/data/audio_creation_exception.h"
#include "common/data/tag_parse_exception.h"
#include "common/data/tag_reader.h"
#include "support/audio_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/wavfile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// What the callbacks saw, from whichever thread they ran on.
struct Calls {
    // Guards the lists and the flag while callbacks run. The tests look at them without locking,
    // after the read has returned or thrown, so a callback must not come later than that.
    QMutex mutex;
    QStringList errors;
    QStringList parseErrors;
    // Starts true and can turn false but not back, so one callback on the main thread is enough to
    // show. It is also true when no callback ran, so it says something only next to a check that a
    // list has an entry.
    bool offMainThread = true;

    // The callbacks capture this, so the Calls object must stay alive and in place until every
    // read started with these options has ended. Fields not set here keep their defaults; the link
    // test changes followLinks on the returned value.
    AudioLocalOptions options(bool getImage) {
        AudioLocalOptions o;
        o.getImage = getImage;
        o.onError = [this](const QString& p) { note(errors, p); };
        o.onParseError = [this](const QString& p) { note(parseErrors, p); };
        return o;
    }
    // The list passed in must belong to this object, since the mutex protects no other. qApp is
    // dereferenced, so a QCoreApplication has to exist before the first callback.
    void note(QStringList& list, const QString& path) {
        QMutexLocker lock(&mutex);
        list.append(path);
        offMainThread = offMainThread && QThread::currentThread() != qApp->thread();
    }
};

// Runs one read through localAsync and does not return before it has finished, which keeps the
// caller's calls object alive for the callbacks. The wait yields its time slice on each turn but
// has no timeout, so a read that blocks forever hangs the test.
Audio readOnWorker(const QString& path, Calls& calls, bool getImage = true) {
    QFuture<Audio> future = Audio::localAsync(path, calls.options(getImage));
    // Not result() at once: a waiting thread may run a task that has not started yet.
    while (!future.isFinished()) QThread::yieldCurrentThread();
    // The future is finished here, so this does not wait; an exception stored in it is rethrown to
    // the test.
    return future.result();
}

// Holds no state of its own: the parameter is the file format, and each TEST_P below runs once for
// every entry of allFormats().
class AudioLocalFormats : public ::testing::TestWithParam<FixtureFormat> {};

// Title, artist, album and lyrics are compared with the fixture's own values and follow a change
// in fullTags(). Genre, year and the track and disc numbers are literals here and must be edited
// together with it.
TEST_P(AudioLocalFormats, ReadsEveryMappedFieldOnAWorker) {
    QTemporaryDir dir;
    const FixtureFormat format = GetParam();
    FixtureTags tags = AudioFixtures::fullTags();
    // The first picture has no bytes: the record takes the second, with its own type.
    tags.pictures.prepend(FixturePicture{QByteArray(), u"image/jpeg"_s, 3, {}});
    const QString path = AudioFixtures::write(dir.path(), u"song"_s, format, tags);
    Calls calls;
    const Audio a = readOnWorker(path, calls);

    EXPECT_TRUE(calls.errors.isEmpty());
    EXPECT_TRUE(calls.parseErrors.isEmpty());
    EXPECT_EQ(a.audioType(), AudioType::local);
    EXPECT_EQ(a.path(), path);
    // Beyond the Basic Multilingual Plane too: a surrogate pair must come through whole.
    EXPECT_EQ(a.title(), tags.title);
    EXPECT_EQ(a.artist(), tags.artist);
    EXPECT_EQ(a.albumArtist(), tags.artist);  // the tags' album artist is not used
    EXPECT_EQ(a.album(), tags.album);
    EXPECT_EQ(a.genre(), u"Rock And Roll"_s);
    EXPECT_EQ(a.year(), 1999);
    EXPECT_EQ(a.trackNumber(), 3);
    // The track total stays absent although the disc total is filled, and so does the file size
    // further down.
    EXPECT_FALSE(a.trackTotal());
    // An ASSERT, because the next lines dereference the optional.
    ASSERT_TRUE(a.durationMs());
    // Accepts 880 to 1120 ms, since a compressed stream can be padded to whole frames and need not
    // last exactly one second.
    EXPECT_NEAR(*a.durationMs(), 1000.0, 120.0);
    // The duration must be a whole number of milliseconds: 1000.5 would be within the tolerance
    // above but fails here, as trunc gives 1000.
    EXPECT_EQ(*a.durationMs(), std::trunc(*a.durationMs()));
    EXPECT_EQ(a.discNumber(), 1);
    EXPECT_EQ(a.discTotal(), 2);
    EXPECT_EQ(a.lyrics(), tags.lyrics);
    ASSERT_TRUE(a.pictureData());
    // Index 1, because the empty picture was put in front: the fixture's own first picture moved
    // there.
    EXPECT_EQ(*a.pictureData(), tags.pictures[1].data);
    EXPECT_EQ(a.pictureMimeType(), u"image/png"_s);
    EXPECT_FALSE(a.fileSize());
}

TEST_P(AudioLocalFormats, MissingValuesStayAbsentAndPicturesAreReadOnlyWhenAsked) {
    QTemporaryDir dir;
    FixtureTags t;
    t.title = u""_s;
    t.pictures = {AudioFixtures::pngCover()};
    const QString path = AudioFixtures::write(dir.path(), u"bare"_s, GetParam(), t);
    Calls calls;
    const Audio a = readOnWorker(path, calls, false);
    // With an empty title the record is named after the file, extension included. After a parse
    // failure the extension is left off instead, as the tests for broken files show.
    EXPECT_EQ(a.title(), u"bare"_s + AudioFixtures::extension(GetParam()));
    // Absent means no value at all, not an empty text. The message dereferences text only once the
    // check has failed, which is when there is a value to print.
    for (const auto& text : {a.artist(), a.album(), a.albumArtist(), a.genre(), a.lyrics()}) {
        EXPECT_FALSE(text) << text->toStdString();
    }
    for (const auto& n : {a.year(), a.trackNumber(), a.discNumber(), a.discTotal()}) {
        EXPECT_FALSE(n);
    }
    EXPECT_FALSE(a.pictureData());
    EXPECT_FALSE(a.pictureMimeType());
    // The same file read again with pictures. It proves that the cover was in the file, so its
    // absence above comes from the option and not from a failed write.
    const Audio withImage = readOnWorker(path, calls, true);
    EXPECT_EQ(withImage.pictureData(), AudioFixtures::pngCover().data);
    EXPECT_EQ(withImage.pictureMimeType(), u"image/png"_s);
}

// The lambda names each case after its format; GoogleTest needs these names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, AudioLocalFormats, ::testing::ValuesIn(AudioFixtures::allFormats()),
                         [](const auto& info) {
                             return AudioFixtures::name(info.param).toStdString();
                         });

// A number is looked up by its value, with or without parentheses, so (01) and (1) both give
// Classic Rock. Text after the number does not add a second genre: (17)Rock is just Rock. A word
// that is no number is kept but capitalised, so synthwave becomes Synthwave.
TEST(AudioLocal, RawNumericGenresUseTheGenreList) {
    QTemporaryDir dir;
    struct Row {
        FixtureFormat format;
        QString raw;
        std::optional<QString> expected;
    };
    // Vorbis comments hand the raw text over; an ID3v2 number goes through the same list.
    for (const Row& r : {Row{FixtureFormat::flac, u"(17)"_s, u"Rock"_s},
                         Row{FixtureFormat::flac, u"(01)"_s, u"Classic Rock"_s},
                         Row{FixtureFormat::ogg, u"(1)"_s, u"Classic Rock"_s},
                         Row{FixtureFormat::ogg, u"(17)Rock"_s, u"Rock"_s},
                         Row{FixtureFormat::mp3, u"(17)"_s, u"Rock"_s},
                         Row{FixtureFormat::mp3, u"14"_s, u"Rhythm And Blues"_s},
                         Row{FixtureFormat::mp3, u"synthwave"_s, u"Synthwave"_s}}) {
        FixtureTags t;
        t.extraProperties[u"GENRE"_s] = {r.raw};
        const QString path = AudioFixtures::write(dir.path(), u"g"_s, r.format, t);
        EXPECT_EQ(Audio::local(path).genre(), r.expected) << r.raw.toStdString();
    }
}

// A genre frame exactly as written, in an ID3v2.3 or 2.4 tag.
QString mp3WithGenreFrame(const QString& dir, const QString& text, int version) {
    const QString path = AudioFixtures::write(dir, u"genre"_s, FixtureFormat::mp3);
    // The second argument skips reading the audio properties, which editing a tag does not need.
    TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
    // Allocated with new and not deleted here, because addFrame hands the frame to the tag, which
    // frees it together with the file object.
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame("TCON", TagLib::String::Latin1);
    frame->setText(TagLib::String(text.toStdString()));
    // Passing true creates the ID3v2 tag if the file has none, so the pointer can be used at once.
    file.ID3v2Tag(true)->addFrame(frame);
    // StripOthers removes tags of other kinds, so the genre read later can come from nothing but
    // this frame.
    file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
              version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4);
    return path;
}

TEST(AudioLocal, NumericId3GenresNameTheirRowOfTheList) {
    QTemporaryDir dir;
    // The list counts from zero: 0 is Blues, 9 is Metal and 17 is Rock. 255 names no row, so the
    // genre is absent rather than the text 255.
    const std::vector<std::pair<QString, std::optional<QString>>> rows = {
        {u"(0)"_s, u"Blues"_s},         {u"(1)"_s, u"Classic Rock"_s}, {u"(9)"_s, u"Metal"_s},
        {u"(01)"_s, u"Classic Rock"_s}, {u"1"_s, u"Classic Rock"_s},   {u"9"_s, u"Metal"_s},
        {u"17"_s, u"Rock"_s},           {u"(17)Rock"_s, u"Rock"_s},    {u"255"_s, std::nullopt},
        {u"Rock"_s, u"Rock"_s},
    };
    // Each row is written in both tag versions and must give the same genre, so the result may not
    // depend on how a version writes its genre numbers.
    for (const int version : {3, 4}) {
        for (const auto& [raw, expected] : rows) {
            const QString path = mp3WithGenreFrame(dir.path(), raw, version);
            EXPECT_EQ(Audio::local(path).genre(), expected)
                << "ID3v2." << version << " " << raw.toStdString();
        }
    }
}

// Each broken file must report its path to onParseError exactly once, leave onError alone and
// still yield a usable record. The eight files are three kinds of junk under two extensions plus
// two truncated ones; the intact base files serve as the source of the truncated bytes.
TEST(AudioLocal, BytesWithoutAudioTakeTheParseFailurePath) {
    QTemporaryDir dir;
    const QString base = AudioFixtures::write(dir.path(), u"base"_s, FixtureFormat::wav);
    QFile baseFile(base);
    ASSERT_TRUE(baseFile.open(QIODevice::ReadOnly));
    const QString baseMp3 = AudioFixtures::write(dir.path(), u"base"_s, FixtureFormat::mp3);
    QFile baseMp3File(baseMp3);
    ASSERT_TRUE(baseMp3File.open(QIODevice::ReadOnly));
    const QByteArray wavBytes = baseFile.readAll(), mp3Bytes = baseMp3File.readAll();

    QStringList broken;
    for (const QString& ext : {u".mp3"_s, u".wav"_s}) {
        broken << AudioFixtures::writeRandomBytes(dir.path(), u"random"_s + ext, 65536, 5)
               << AudioFixtures::writeBytes(dir.path(), u"text"_s + ext,
                                            QByteArray("just some words\n").repeated(200))
               << AudioFixtures::writeEmpty(dir.path(), u"empty"_s + ext);
    }
    // Cut before the first whole MPEG frame, and inside the WAV's samples.
    broken << AudioFixtures::writeBytes(dir.path(), u"truncated.mp3"_s, mp3Bytes.left(300))
           << AudioFixtures::writeBytes(dir.path(), u"truncated.wav"_s,
                                        wavBytes.left(wavBytes.size() / 3));
    for (const QString& path : broken) {
        // Adds the path to any failure in this round, as the checks below do not print it
        // themselves.
        SCOPED_TRACE(path.toStdString());
        Calls calls;
        const Audio a = readOnWorker(path, calls);
        EXPECT_EQ(calls.parseErrors, QStringList{path});
        EXPECT_TRUE(calls.errors.isEmpty());
        // After a parse failure the title is the file name without its extension, so truncated.mp3
        // becomes truncated, and the text tags read Unknown.
        EXPECT_EQ(a.title(), QFileInfo(path).completeBaseName());
        for (const auto& f : {a.artist(), a.album(), a.albumArtist(), a.genre()})
            EXPECT_EQ(f, u"Unknown"_s);
        EXPECT_FALSE(a.durationMs());
    }

    // Valid audio without any tag is a good title with its duration.
    FixtureTags none;
    // Both flags have to be cleared, since a WAV can carry an ID3v2 tag and an INFO list side by
    // side.
    none.id3v2 = false;
    none.riffInfo = false;
    for (const FixtureFormat format : {FixtureFormat::mp3, FixtureFormat::wav}) {
        const QString path = AudioFixtures::write(dir.path(), u"untagged"_s, format, none);
        Calls calls;
        const Audio a = readOnWorker(path, calls);
        EXPECT_TRUE(calls.parseErrors.isEmpty() && calls.errors.isEmpty()) << path.toStdString();
        // The opposite of the broken files above: a readable file without tags keeps its extension
        // in the title, and its artist is absent instead of Unknown.
        EXPECT_EQ(a.title(), QFileInfo(path).fileName());
        EXPECT_FALSE(a.artist());
        ASSERT_TRUE(a.durationMs());
        EXPECT_NEAR(*a.durationMs(), 1000.0, 120.0);
    }
}

TEST(AudioLocal, EachFieldComesFromTheTagThatHoldsIt) {
    QTemporaryDir dir;
    // A WAV with its fields only in the RIFF INFO list.
    FixtureTags info;
    info.title = u"Ref \u00E9"_s;
    info.artist = u"Info Artist"_s;
    info.album = u"Info Album"_s;
    info.year = 2001;
    info.trackNumber = 4;
    // Without an ID3v2 tag from the writer, the INFO list is the one source for the five fields
    // checked next.
    info.id3v2 = false;
    const QString wav = AudioFixtures::write(dir.path(), u"ref"_s, FixtureFormat::wav, info);
    Audio a = Audio::local(wav);
    EXPECT_EQ(a.title(), u"Ref \u00E9"_s);
    EXPECT_EQ(a.artist(), u"Info Artist"_s);
    EXPECT_EQ(a.album(), u"Info Album"_s);
    EXPECT_EQ(a.year(), 2001);
    EXPECT_EQ(a.trackNumber(), 4);

    // An ID3v2 tag that holds only a title: that title, the rest still from INFO.
    {
        // The block limits the life of the TagLib file, so it is closed again before the record is
        // read from the same path.
        TagLib::RIFF::WAV::File file(QFile::encodeName(wav).constData(), false);
        ASSERT_TRUE(file.isValid());
        // For a WAV, TagLib returns a tag object here even if the file on disk has none yet, so no
        // null check is needed.
        file.ID3v2Tag()->setTitle(TagLib::String("Id3 Title"));
        // AllTags writes the INFO list along with the new ID3v2 tag; the artist and year checks
        // below depend on it staying in the file.
        ASSERT_TRUE(file.save(TagLib::RIFF::WAV::File::AllTags));
    }
    // The title now differs between the two tags and ID3v2 wins, while the fields it lacks must
    // not hide those of the INFO list. The choice is therefore made field by field, not once for
    // the whole file.
    a = Audio::local(wav);
    EXPECT_EQ(a.title(), u"Id3 Title"_s);
    EXPECT_EQ(a.artist(), u"Info Artist"_s);
    EXPECT_EQ(a.year(), 2001);

    // An MP3 whose ID3v2 tag lacks the album that its ID3v1 tag has.
    FixtureTags both;
    both.title = u"Both"_s;
    both.album = u"Old Album"_s;
    both.genre = u"Jazz"_s;
    both.id3v1 = true;
    const QString mp3 = AudioFixtures::write(dir.path(), u"both"_s, FixtureFormat::mp3, both);
    {
        TagLib::MPEG::File file(QFile::encodeName(mp3).constData(), false);
        file.ID3v2Tag()->removeFrames("TALB");
        file.ID3v2Tag()->removeFrames("TCON");
        ASSERT_TRUE(
            file.save(TagLib::MPEG::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v4));
    }
    a = Audio::local(mp3);
    EXPECT_EQ(a.title(), u"Both"_s);
    EXPECT_EQ(a.album(), u"Old Album"_s);
    EXPECT_EQ(a.genre(), u"Jazz"_s);
}

TEST(AudioLocal, ALinkIsNoFileUnlessLinksAreFollowed) {
    QTemporaryDir dir;
    FixtureTags t;
    t.title = u"Target"_s;
    const QString target = AudioFixtures::write(dir.path(), u"target"_s, FixtureFormat::flac, t);
    // The link has a playable extension and points to a good file, so its being a link is the one
    // thing left to refuse.
    const QString link = dir.filePath(u"link.flac"_s);
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);

    Calls calls;
    // onError runs although the call throws, so a caller gets both signals for a refused path.
    EXPECT_THROW(Audio::local(link, calls.options(false)), AudioCreationException);
    EXPECT_EQ(calls.errors, QStringList{link});
    // Opened at once, as if the link had replaced the file after it was checked.
    try {
        // Calls the reader directly, because Audio::local refuses the link by itself. The handler
        // for TagParseException stands first: if that type derives from std::runtime_error, the
        // wider handler would otherwise catch it and hide the difference.
        TagReader::read(link, false);
        ADD_FAILURE() << "a link was opened";
    } catch (const TagParseException&) {
        ADD_FAILURE() << "a link is no parse failure";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    }

    // These options still report to the same Calls object; only the link setting differs. The
    // title must then be the target's.
    AudioLocalOptions follow = calls.options(false);
    follow.followLinks = true;
    EXPECT_EQ(Audio::local(link, follow).title(), u"Target"_s);
}

TEST(AudioLocal, UnparseableFilesGiveUnknownTagsThroughTheParseFailurePath) {
    QTemporaryDir dir;
    const QString emptyFlac = AudioFixtures::writeEmpty(dir.path(), u"broken.flac"_s);
    const QString webm = dir.filePath(u"clip.webm"_s);
    QProcess ffmpeg;
    // Needs an ffmpeg with libopus on the search path; where it cannot be started, the test fails
    // instead of being skipped. The clip is intact audio, so it shows that a container the tag
    // reader cannot parse is treated like broken bytes.
    ffmpeg.start(u"ffmpeg"_s,
                 {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"sine=frequency=440:duration=0.3"_s, u"-c:a"_s, u"libopus"_s, u"-y"_s, webm});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);
    const QString randomOgg = AudioFixtures::writeRandomBytes(dir.path(), u"noise.ogg"_s, 4096);

    for (const QString& path : {emptyFlac, webm, randomOgg}) {
        Calls calls;
        const Audio a = readOnWorker(path, calls);
        EXPECT_EQ(calls.parseErrors, QStringList{path});
        EXPECT_TRUE(calls.errors.isEmpty());
        // Meaningful because the check above has shown that a callback did run.
        EXPECT_TRUE(calls.offMainThread);
        EXPECT_EQ(a.path(), path);
        EXPECT_EQ(a.title(), QFileInfo(path).completeBaseName());
        for (const auto& f : {a.artist(), a.album(), a.albumArtist(), a.genre()}) {
            EXPECT_EQ(f, u"Unknown"_s);
        }
    }
    // Leaves the exact exception type open; any std::exception will do.
    EXPECT_THROW(TagReader::read(webm, false), std::exception);
}

// Six paths that must be refused before any tags are read. The missing file, the folder and the
// pipe all end in .mp3, so a check of the extension alone would let them through. MIX.M3U is in
// capitals, so case must not matter either.
TEST(AudioLocal, MissingOrUnplayableFilesAbortAfterOnError) {
    QTemporaryDir dir;
    const QString notes = AudioFixtures::writeBytes(dir.path(), u"notes.txt"_s, "hello");
    const QString cover = AudioFixtures::writeBytes(dir.path(), u"cover.jpg"_s, "x");
    const QString playlist = AudioFixtures::writeBytes(dir.path(), u"MIX.M3U"_s, "#EXTM3U\n");
    QDir(dir.path()).mkdir(u"folder.mp3"_s);
    // A named pipe would block whoever opens it: it is not a file.
    const QString pipe = dir.filePath(u"pipe.mp3"_s);
    // Mode 0600 lets the owner read the pipe, so it is refused for what it is and not for its
    // permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {dir.filePath(u"missing.mp3"_s), notes, cover, playlist,
                                dir.filePath(u"folder.mp3"_s), pipe}) {
        // A fresh object for each path, as the lists are compared as a whole and would otherwise
        // carry earlier entries.
        Calls calls;
        try {
            Audio::local(path, calls.options(true));
            ADD_FAILURE() << "no exception for " << path.toStdString();
        } catch (const AudioCreationException& e) {
            EXPECT_STREQ(e.what(),
                         "Audio creation aborted! File does not exist or is not playable");
        }
        EXPECT_EQ(calls.errors, QStringList{path});
        EXPECT_TRUE(calls.parseErrors.isEmpty());
    }
}

// Here the path is an existing file with a playable extension, but opening it fails. That goes to
// onError like a refused path, yet nothing is thrown and a record with Unknown tags comes back.
TEST(AudioLocal, AnUnreadableFileTakesTheOtherFailurePath) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = AudioFixtures::write(dir.path(), u"locked"_s, FixtureFormat::flac,
                                              AudioFixtures::fullTags());
    // Clears every permission bit. Removing a file depends on its directory, so QTemporaryDir can
    // still clean up.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    Calls calls;
    const Audio a = Audio::local(path, calls.options(false));
    EXPECT_EQ(calls.errors, QStringList{path});
    EXPECT_TRUE(calls.parseErrors.isEmpty());
    EXPECT_EQ(a.artist(), u"Unknown"_s);
}

// Asks for little on purpose: a record with the right path, some title and no call to onError.
// Whether onParseError ran is left open.
TEST(AudioLocal, GarbageWithAnAudioExtensionNeverCrashes) {
    QTemporaryDir dir;
    const QString randomMp3 = AudioFixtures::writeRandomBytes(dir.path(), u"noise.mp3"_s, 65536);
    const QString randomWav = AudioFixtures::writeRandomBytes(dir.path(), u"noise.wav"_s, 4096, 7);
    const QString emptyMp3 = AudioFixtures::writeEmpty(dir.path(), u"empty.mp3"_s);
    const QString randomM4a = AudioFixtures::writeRandomBytes(dir.path(), u"noise.m4a"_s, 4096, 3);
    // An ID3v2 header that claims a tag far larger than the file.
    QByteArray lying("ID3\x04\x00\x00\x7f\x7f\x7f\x7f", 10);
    lying.append(QByteArray(2048, '\x55'));
    const QString badHeader = AudioFixtures::writeBytes(dir.path(), u"lying.mp3"_s, lying);
    for (const QString& path : {randomMp3, randomWav, emptyMp3, randomM4a, badHeader}) {
        Calls calls;
        const Audio a = readOnWorker(path, calls);
        EXPECT_EQ(a.path(), path);
        EXPECT_TRUE(a.title());
        EXPECT_TRUE(calls.errors.isEmpty()) << path.toStdString();
    }
}

TEST(AudioLocal, TagsInAWrongEncodingAreReadAsTheyStand) {
    QTemporaryDir dir;
    FixtureTags none;
    // The file starts without an ID3v2 tag, so the tag appended below is the one that is read.
    none.id3v2 = false;
    const QString path = AudioFixtures::write(dir.path(), u"latin"_s, FixtureFormat::mp3, none);
    // An ID3v1 tag (Latin-1 by definition) holding UTF-8 bytes.
    QByteArray v1("TAG", 3);
    // Cuts or zero-pads each text to its fixed width, because an ID3v1 field is found by its
    // position. The calls below must keep their order, and the sum must be 3 + 30 + 30 + 30 + 4 +
    // 30 + 1 = 128 bytes.
    auto field = [&v1](const QByteArray& text, int size) {
        v1.append(text.left(size).leftJustified(size, '\0'));
    };
    field("Caf\xC3\xA9", 30);
    field("Artist", 30);
    field("Album", 30);
    field("1999", 4);
    field("", 30);
    // The genre is a single byte, an index into the genre list: 17 is Rock.
    v1.append(char(17));
    QFile f(path);
    // Append, because an ID3v1 tag is recognised as the last 128 bytes of the file.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(v1);
    // Closing flushes the tag to disk before the file is read through its path.
    f.close();
    const Audio a = Audio::local(path);
    EXPECT_EQ(a.title(), u"Caf\u00C3\u00A9"_s);
    EXPECT_EQ(a.artist(), u"Artist"_s);
    EXPECT_EQ(a.year(), 1999);
    EXPECT_EQ(a.genre(), u"Rock"_s);
}

TEST(AudioLocal, AFiftyMegabytePictureIsReadWhole) {
    QTemporaryDir dir;
    FixtureTags t;
    t.title = u"Big"_s;
    QByteArray huge = AudioFixtures::jpegCover().data;
    // Adds 52428800 bytes, well above the 16777215 that a 24-bit length can express.
    huge.append(QByteArray(50 * 1024 * 1024, '\x5a'));
    // ID3v2 frames can hold it; a FLAC picture block cannot (24-bit length).
    t.pictures = {FixturePicture{huge, u"image/jpeg"_s, 3, {}}};
    const QString path = AudioFixtures::write(dir.path(), u"big"_s, FixtureFormat::mp3, t);
    Calls calls;
    const Audio a = readOnWorker(path, calls);
    EXPECT_EQ(a.title(), u"Big"_s);
    ASSERT_TRUE(a.pictureData());
    EXPECT_EQ(a.pictureData()->size(), huge.size());
    // The same file without pictures: the title tag is still read, but the large block must not
    // end up in the record.
    EXPECT_FALSE(readOnWorker(path, calls, false).pictureData());
}

// A lone UTF-16 surrogate in a tag is U+FFFD when read, as the database would store it;
// a surrogate pair stays the one character it is.
TEST(AudioLocal, LoneSurrogatesInTagsBecomeReplacementCharacters) {
    QTemporaryDir dir;
    FixtureTags t;
    t.title = u"placeholder"_s;
    const QString path = AudioFixtures::write(dir.path(), u"lone"_s, FixtureFormat::mp3, t);
    // UTF-16LE with its BOM, code unit by code unit, as a tag may hold it.
    auto utf16 = [](std::initializer_list<char16_t> units) {
        // The byte order mark FF FE announces little-endian, so each unit follows with its low
        // byte first: 0xD800 becomes 00 D8.
        TagLib::ByteVector bytes("\xFF\xFE", 2);
        for (const char16_t u : units) {
            bytes.append(char(u & 0xFF));
            bytes.append(char(u >> 8));
        }
        return TagLib::String(bytes, TagLib::String::UTF16);
    };
    {
        TagLib::MPEG::File file(QFile::encodeName(path).constData(), false);
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        // A lone high surrogate between letters, a lone low one at the start, and a full pair
        // followed by a lone high one at the end. D83D DE00 is U+1F600 and must survive; the D83D
        // after it has no partner.
        const std::pair<const char*, TagLib::String> frames[] = {
            {"TIT2", utf16({u'A', 0xD800, u'B'})},
            {"TPE1", utf16({0xDC00, u'x'})},
            {"TALB", utf16({u'z', 0xD83D, 0xDE00, 0xD83D})},
        };
        for (const auto& [id, text] : frames) {
            // The fixture has already written a title, and adding a second TIT2 frame would leave
            // the old one in place.
            tag->removeFrames(id);
            auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::UTF16);
            frame->setText(text);
            tag->addFrame(frame);
        }
        ASSERT_TRUE(
            file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4));
    }
    const Audio a = Audio::local(path);
    EXPECT_EQ(a.title(), u"A\uFFFDB"_s);
    EXPECT_EQ(a.artist(), u"\uFFFDx"_s);
    EXPECT_EQ(a.album(), u"z\U0001F600\uFFFD"_s);
}

}  // namespace

namespace {

// A control character in a tag (a corrupt comment length leaves a U+0008) is dropped from
// every field as it is read, before anything shows or stores it; tab and line feed stay.
TEST(AudioLocal, ControlCharactersInTagsAreDropped) {
    QTemporaryDir dir;
    FixtureTags t;
    t.title = u"\u0008Ti\u0001tle\u007F"_s;
    t.artist = u"Art\u001Fist"_s;
    t.album = u"Al\u001Bbum"_s;
    t.genre = u"Ro\u0007ck"_s;
    // Covers the line endings: \r\n becomes one line feed, a lone \r becomes a line feed too, the
    // tab stays and the form feed goes.
    t.lyrics = u"one\r\ntwo\tthree\rfour\u000C"_s;
    // Runs on Vorbis comments and on ID3v2 frames, so the cleaning has to hold for both kinds of
    // tag.
    for (const FixtureFormat format : {FixtureFormat::flac, FixtureFormat::mp3}) {
        const QString path = AudioFixtures::write(dir.path(), u"controls"_s, format, t);
        const Audio a = Audio::local(path);
        EXPECT_EQ(a.title(), u"Title"_s);
        EXPECT_EQ(a.artist(), u"Artist"_s);
        EXPECT_EQ(a.album(), u"Album"_s);
        EXPECT_EQ(a.genre(), u"Rock"_s);
        EXPECT_EQ(a.lyrics(), u"one\ntwo\tthree\nfour"_s);
        QFile::remove(path);
    }
}

}  // namespace
