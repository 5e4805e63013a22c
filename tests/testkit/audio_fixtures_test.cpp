/*
 * Writes audio files with AudioFixtures and reads them back through TagLib, checking what landed
 * on disk. The parameterized tests run for each entry of AudioFixtures::allFormats(): text tags go
 * through FileRef and its property map, while pictures go through readPictures, which opens the
 * format's own file class and brings the result down to ReadPicture. The plain tests after them
 * take single cases, such as older ID3 versions, RIFF INFO, input TagLib has to refuse, and
 * overwriting. Each test writes into a temporary folder of its own, so none sees another's files.
 */
#include "support/audio_fixtures.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// to8Bit(true) asks for UTF-8, which is what fromStdString expects; without the flag TagLib hands
// out Latin-1 and other characters would be lost.
QString qs(const TagLib::String& text) {
    return QString::fromStdString(text.to8Bit(true));
}

// Passing the size copies picture data whole, zero bytes included, and the copy outlives the
// TagLib file it came from.
QByteArray qb(const TagLib::ByteVector& bytes) {
    return QByteArray(bytes.data(), bytes.size());
}

// Several values under one key are joined with "|", so a field written twice shows up as a
// mismatch ("Composer|Composer"). A missing key reads the same as an empty value.
QString property(const TagLib::PropertyMap& map, const char* key) {
    return map.contains(key) ? qs(map[key].toString(u"|"_s.toStdString())) : QString();
}

// One picture as plain copied data: the TagLib objects it is filled from belong to a file that
// closes before readPictures returns.
struct ReadPicture {
    QByteArray data;
    QString mimeType;
    int type = -1;  // -1 where the format keeps no type (MP4)
    QString description;
};

// A file without an ID3v2 tag may hand in null, which counts as no pictures. The cast is unchecked
// and relies on TagLib building AttachedPictureFrame objects for the id APIC.
QList<ReadPicture> fromId3(TagLib::ID3v2::Tag* tag) {
    QList<ReadPicture> result;
    if (!tag) return result;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
        auto* apic = static_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
        result.append({qb(apic->picture()), qs(apic->mimeType()), int(apic->type()),
                       qs(apic->description())});
    }
    return result;
}

// Serves FLAC's own picture blocks and the pictures in Ogg Vorbis and Opus comments alike, since
// TagLib gives all three as FLAC::Picture.
QList<ReadPicture> fromFlac(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
    QList<ReadPicture> result;
    for (TagLib::FLAC::Picture* picture : pictures) {
        result.append({qb(picture->data()), qs(picture->mimeType()), int(picture->type()),
                       qs(picture->description())});
    }
    return result;
}

// Every format keeps pictures its own way; this is what a tag reader has to do too.
QList<ReadPicture> readPictures(const QString& path, FixtureFormat format) {
    // Kept in a named variable so that the bytes behind constData() stay alive while the File in
    // the chosen case opens them.
    const QByteArray local = QFile::encodeName(path);
    switch (format) {
        case FixtureFormat::mp3: {
            // The file owns its tag, so the pictures have to be copied out before this scope ends;
            // the same holds in every case below.
            TagLib::MPEG::File file(local.constData());
            return fromId3(file.ID3v2Tag());
        }
        case FixtureFormat::flac: {
            TagLib::FLAC::File file(local.constData());
            return fromFlac(file.pictureList());
        }
        case FixtureFormat::ogg: {
            TagLib::Ogg::Vorbis::File file(local.constData());
            return fromFlac(file.tag()->pictureList());
        }
        case FixtureFormat::opus: {
            TagLib::Ogg::Opus::File file(local.constData());
            return fromFlac(file.tag()->pictureList());
        }
        case FixtureFormat::m4a: {
            TagLib::MP4::File file(local.constData());
            QList<ReadPicture> result;
            if (!file.tag()->contains("covr")) return result;
            for (const TagLib::MP4::CoverArt& cover : file.tag()->item("covr").toCoverArtList()) {
                // A cover in any other format gets an empty MIME type, so the test's comparison
                // fails instead of taking it for a PNG or JPEG.
                const QString mime = cover.format() == TagLib::MP4::CoverArt::PNG ? u"image/png"_s
                                     : cover.format() == TagLib::MP4::CoverArt::JPEG
                                         ? u"image/jpeg"_s
                                         : QString();
                result.append({qb(cover.data()), mime, -1, {}});
            }
            return result;
        }
        case FixtureFormat::wav: {
            TagLib::RIFF::WAV::File file(local.constData());
            return fromId3(file.ID3v2Tag());
        }
        case FixtureFormat::aiff: {
            TagLib::RIFF::AIFF::File file(local.constData());
            // An AIFF file's tag() already is the ID3v2 tag, so it needs no separate accessor as
            // WAV does.
            return fromId3(file.tag());
        }
    }
    // Reached only by a value without a case above. A format added to allFormats() but not here
    // would read as having no pictures and fail the count of two.
    return {};
}

// These three keep their tags as Xiph comments, where a number and its total are separate fields.
bool isXiph(FixtureFormat format) {
    return format == FixtureFormat::flac || format == FixtureFormat::ogg ||
           format == FixtureFormat::opus;
}

// GoogleTest builds a new fixture object for each test and format, so the folder is always fresh.
class EveryFormat : public ::testing::TestWithParam<FixtureFormat> {
protected:
    QTemporaryDir dir;
};

TEST_P(EveryFormat, TagLibReadsBackTheTagsAndPictures) {
    const FixtureFormat format = GetParam();
    const FixtureTags tags = AudioFixtures::fullTags();
    // fullTags() has to supply the front picture first and the back one second; the checks below
    // go by that order.
    const FixturePicture& front = tags.pictures[0];
    const FixturePicture& back = tags.pictures[1];

    const QString path = AudioFixtures::write(dir.path(), u"song"_s, format, tags);
    EXPECT_EQ(QFileInfo(path).fileName(), u"song"_s + AudioFixtures::extension(format));

    const QByteArray local = QFile::encodeName(path);
    TagLib::FileRef ref(local.constData());
    ASSERT_FALSE(ref.isNull());
    EXPECT_EQ(qs(ref.tag()->title()), *tags.title);
    EXPECT_EQ(qs(ref.tag()->artist()), *tags.artist);
    EXPECT_EQ(qs(ref.tag()->album()), *tags.album);
    EXPECT_EQ(qs(ref.tag()->genre()), *tags.genre);
    EXPECT_EQ(qs(ref.tag()->comment()), *tags.comment);
    // The literals here and below repeat what fullTags() holds, so a change there has to be made
    // here too.
    EXPECT_EQ(ref.tag()->year(), 1999u);
    EXPECT_EQ(ref.tag()->track(), 3u);
    const TagLib::PropertyMap props = ref.file()->properties();
    EXPECT_EQ(property(props, "ALBUMARTIST"), *tags.albumArtist);
    EXPECT_EQ(property(props, "LYRICS"), *tags.lyrics);
    EXPECT_EQ(property(props, "COMPOSER"), u"Composer"_s);
    // Track 3 of 12 is two fields, "3" and "12", in a Xiph comment, but the single text "3/12" in
    // the other formats.
    if (isXiph(format)) {
        EXPECT_EQ(property(props, "TRACKNUMBER"), u"3"_s);
        EXPECT_EQ(property(props, "TRACKTOTAL"), u"12"_s);
        EXPECT_EQ(property(props, "DISCNUMBER"), u"1"_s);
        EXPECT_EQ(property(props, "DISCTOTAL"), u"2"_s);
    } else {
        EXPECT_EQ(property(props, "TRACKNUMBER"), u"3/12"_s);
        EXPECT_EQ(property(props, "DISCNUMBER"), u"1/2"_s);
    }
    ASSERT_NE(ref.audioProperties(), nullptr);
    // The length is only near the nominal second because lossy encoders work in whole frames; 850
    // to 1150 ms passes.
    EXPECT_NEAR(ref.audioProperties()->lengthInMilliseconds(), 1000, 150);

    const QList<ReadPicture> pictures = readPictures(path, format);
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].data, front.data);
    EXPECT_EQ(pictures[0].mimeType, u"image/png"_s);
    EXPECT_EQ(pictures[1].data, back.data);
    EXPECT_EQ(pictures[1].mimeType, u"image/jpeg"_s);
    EXPECT_EQ(QImage::fromData(pictures[0].data).size(), QSize(16, 12));
    // MP4 is left out because readPictures can only give it type -1 and an empty description.
    // Types 3 and 4 are the front and back cover in both ID3v2 and FLAC.
    if (format != FixtureFormat::m4a) {
        EXPECT_EQ(pictures[0].type, 3);
        EXPECT_EQ(pictures[1].type, 4);
        EXPECT_EQ(pictures[1].description, u"the back"_s);
    }
}

TEST_P(EveryFormat, WithoutTagsTheFileIsValidAndHasNone) {
    const FixtureFormat format = GetParam();
    const QString path = AudioFixtures::write(dir.path(), u"plain"_s, format, {}, 2000);
    const QByteArray local = QFile::encodeName(path);
    TagLib::FileRef ref(local.constData());
    ASSERT_FALSE(ref.isNull());
    EXPECT_TRUE(ref.tag()->isEmpty());
    EXPECT_NEAR(ref.audioProperties()->lengthInMilliseconds(), 2000, 150);
    EXPECT_TRUE(readPictures(path, format).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(AudioFixtures, EveryFormat,
                         ::testing::ValuesIn(AudioFixtures::allFormats()), [](const auto& info) {
                             // The name becomes part of the test's name, so GoogleTest needs it
                             // unique for each format and made of letters, digits and underscores.
                             return AudioFixtures::name(info.param).toStdString();
                         });

TEST(AudioFixtures, Mp3WithId3v23AndId3v1) {
    QTemporaryDir dir;
    FixtureTags tags;
    tags.title = u"Old"_s;
    tags.year = 1987;
    tags.id3v2Version = 3;
    tags.id3v1 = true;
    const QString path = AudioFixtures::write(dir.path(), u"old"_s, FixtureFormat::mp3, tags);
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    ASSERT_TRUE(file.hasID3v2Tag());
    ASSERT_TRUE(file.hasID3v1Tag());
    // Checks the version in the tag's header; the raw search below then checks that the frames
    // inside follow it.
    EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 3u);
    QFile raw(path);  // TagLib shows 2.3 frames as 2.4 ones; the file has the old ids
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains("TYER"));
    EXPECT_EQ(qs(file.ID3v1Tag()->title()), u"Old"_s);
}

TEST(AudioFixtures, WavKeepsTheBasicFieldsInRiffInfoToo) {
    QTemporaryDir dir;
    FixtureTags tags;
    tags.title = u"Info title"_s;
    tags.artist = u"Info artist"_s;
    // With ID3v2 switched off, INFO is the only tag the file should carry, which the next two
    // expectations on the file confirm.
    tags.id3v2 = false;
    const QString path = AudioFixtures::write(dir.path(), u"info"_s, FixtureFormat::wav, tags);
    TagLib::RIFF::WAV::File file(QFile::encodeName(path).constData());
    EXPECT_FALSE(file.hasID3v2Tag());
    ASSERT_TRUE(file.hasInfoTag());
    EXPECT_EQ(qs(file.InfoTag()->title()), u"Info title"_s);
    EXPECT_EQ(qs(file.InfoTag()->artist()), u"Info artist"_s);
}

TEST(AudioFixtures, BrokenFilesForTheParseFailurePaths) {
    QTemporaryDir dir;
    const QString empty = AudioFixtures::writeEmpty(dir.path(), u"empty.flac"_s);
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    // The name ends in .flac, so TagLib has a format to try by extension and must still come back
    // with nothing usable.
    EXPECT_TRUE(TagLib::FileRef(QFile::encodeName(empty).constData()).isNull());

    const QString noise = AudioFixtures::writeRandomBytes(dir.path(), u"noise.ogg"_s, 4096);
    EXPECT_EQ(QFileInfo(noise).size(), 4096);
    EXPECT_TRUE(TagLib::FileRef(QFile::encodeName(noise).constData()).isNull());
    // Written under another name with the same size, so equal content also shows that the bytes do
    // not depend on the name.
    QFile again(AudioFixtures::writeRandomBytes(dir.path(), u"again.bin"_s, 4096));
    QFile first(noise);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly) && first.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), first.readAll());  // same seed, same bytes
}

TEST(AudioFixtures, WebmAndVideoClipsForThePlayerAndTheParseFailure) {
    QTemporaryDir dir;
    const QString webm = AudioFixtures::writeWebm(dir.path(), u"voice"_s);
    EXPECT_EQ(QFileInfo(webm).fileName(), u"voice.webm"_s);
    EXPECT_GT(QFileInfo(webm).size(), 0);
    // Holds TagLib to having no reader for this file; a TagLib that learns to open WebM would fail
    // here.
    EXPECT_TRUE(TagLib::FileRef(QFile::encodeName(webm).constData()).isNull());

    const QString clip = AudioFixtures::writeVideo(dir.path(), u"clip"_s, 1, 2000);
    EXPECT_EQ(QFileInfo(clip).fileName(), u"clip.mp4"_s);
    TagLib::FileRef ref(QFile::encodeName(clip).constData());
    ASSERT_FALSE(ref.isNull());
    EXPECT_NEAR(ref.audioProperties()->lengthInMilliseconds(), 2000, 150);
}

TEST(AudioFixtures, WritingTwiceReplacesTheFile) {
    QTemporaryDir dir;
    FixtureTags tags;
    tags.title = u"First"_s;
    // Same folder, name and format as the second write, so both go to one path and only the later
    // title may remain.
    AudioFixtures::write(dir.path(), u"x"_s, FixtureFormat::flac, tags);
    tags.title = u"Second"_s;
    const QString path = AudioFixtures::write(dir.path(), u"x"_s, FixtureFormat::flac, tags);
    EXPECT_EQ(qs(TagLib::FileRef(QFile::encodeName(path).constData()).tag()->title()), u"Second"_s);
}

}  // namespace
