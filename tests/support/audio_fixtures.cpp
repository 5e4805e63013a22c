/*
 * Makes media files for tests in three steps: ffmpeg encodes a synthetic source into a cache
 * shared by the whole process, the test gets a writable copy, and for the audio formats TagLib
 * then writes the requested tags into that copy. The cached file is never tagged, so one encoding
 * serves any number of tests with different tags. Images and raw byte files are made without
 * ffmpeg. Failures to encode, copy, tag or write are thrown as AudioFixtureError, so a test does
 * not go on with a broken fixture.
 */
#include "support/audio_fixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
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

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Names UTF-8 explicitly because TagLib reads a std::string as Latin-1 by default, which would
// garble text such as the title in fullTags().
TagLib::String ts(const QString& text) {
    return TagLib::String(text.toUtf8().toStdString(), TagLib::String::UTF8);
}

// TagLib copies the bytes, so the QByteArray may go away afterwards.
TagLib::ByteVector bv(const QByteArray& bytes) {
    return TagLib::ByteVector(bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

// ffmpeg output options per format, after the lavfi sine input. Metadata and encoder
// stamps are left out so that the only tags are the ones a test asks for.
QStringList encoderArgs(FixtureFormat format) {
    switch (format) {
        case FixtureFormat::mp3:
            // ffmpeg's mp3 muxer writes an ID3v2 header by default; version 0 turns it off, and
            // the ID3v1 option does the same for the trailing tag.
            return {u"-c:a"_s, u"libmp3lame"_s,   u"-b:a"_s, u"128k"_s, u"-id3v2_version"_s,
                    u"0"_s,    u"-write_id3v1"_s, u"0"_s,    u"-f"_s,   u"mp3"_s};
        case FixtureFormat::flac:
            return {u"-c:a"_s, u"flac"_s, u"-f"_s, u"flac"_s};
        case FixtureFormat::ogg:
            return {u"-c:a"_s, u"libvorbis"_s, u"-q:a"_s, u"2"_s, u"-f"_s, u"ogg"_s};
        case FixtureFormat::opus:
            return {u"-c:a"_s, u"libopus"_s, u"-b:a"_s, u"48k"_s, u"-f"_s, u"opus"_s};
        case FixtureFormat::m4a:
            // "ipod" is ffmpeg's name for its M4A flavour of the MP4 muxer.
            return {u"-c:a"_s, u"aac"_s, u"-b:a"_s, u"96k"_s, u"-f"_s, u"ipod"_s};
        case FixtureFormat::wav:
            // WAV holds little-endian samples and AIFF, below, big-endian ones, hence the two PCM
            // codecs.
            return {u"-c:a"_s, u"pcm_s16le"_s, u"-f"_s, u"wav"_s};
        case FixtureFormat::aiff:
            return {u"-c:a"_s, u"pcm_s16be"_s, u"-f"_s, u"aiff"_s};
    }
    // Reached only with a value outside the enum.
    return {};
}

// Always with a decimal point, whatever the locale, as ffmpeg expects: 1500 gives "1.500".
QString seconds(int durationMs) {
    return QString::number(durationMs / 1000.0, 'f', 3);
}

// A tone is generated by ffmpeg itself, so no sample media has to be kept with the tests.
QStringList sineInput(int durationMs) {
    return {u"-f"_s, u"lavfi"_s, u"-i"_s,
            u"sine=frequency=440:sample_rate=44100:duration=%1"_s.arg(seconds(durationMs))};
}

// Encoded media without tags, one file per key, made once for the whole process.
class EncodedCache {
public:
    // `arguments` are ffmpeg's inputs and output options; the output path is appended.
    QString get(const QString& key, const QString& extension, const QStringList& arguments) {
        // Held during the encoding too: a second thread asking for the same key waits and then
        // finds the finished file. Encodings for different keys also run one after another.
        QMutexLocker lock(&mutex_);
        // The arguments are not compared on a hit, so the key must contain everything that changes
        // the output, such as the duration and the size.
        if (auto it = files_.constFind(key); it != files_.constEnd()) return *it;
        if (!dir_.isValid()) throw AudioFixtureError("audio fixtures: no temporary folder");
        const QString path = dir_.filePath(key + extension);
        // Without -nostdin ffmpeg could read from the terminal of the test run. -y lets a retry
        // replace a partial file from a failed attempt, and the log level keeps the text quoted in
        // the exception down to errors.
        QStringList args{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s};
        args += arguments;
        // These come after the caller's inputs so that they apply to the output, and before the
        // path because ffmpeg applies options to the file that follows them. They drop the
        // source's metadata and the encoder's version stamps.
        args += {u"-map_metadata"_s, u"-1"_s,        u"-fflags"_s, u"+bitexact"_s,
                 u"-flags"_s,        u"+bitexact"_s, path};
        QProcess ffmpeg;
        ffmpeg.start(u"ffmpeg"_s, args);
        if (!ffmpeg.waitForStarted(10000)) {
            throw AudioFixtureError("audio fixtures: cannot start ffmpeg (is it installed?)");
        }
        // Up to a minute is allowed. On a timeout the throw destroys the QProcess, which kills
        // ffmpeg. The file is checked as well as the exit code.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
            ffmpeg.exitCode() != 0 || !QFile::exists(path)) {
            throw AudioFixtureError("audio fixtures: ffmpeg failed for " + key.toStdString() +
                                    ": " + ffmpeg.readAllStandardError().toStdString());
        }
        // Recorded only after success, so a failed key is tried again on the next call.
        files_.insert(key, path);
        return path;
    }

private:
    QMutex mutex_;
    // The X's are replaced by random characters, so parallel test processes do not share a folder.
    // It is deleted with its contents when the cache is destroyed.
    QTemporaryDir dir_{QDir::tempPath() + u"/tavelune-fixtures-XXXXXX"_s};
    QHash<QString, QString> files_;
};

// Created on first use, which C++ makes thread-safe for a local static, and destroyed at process
// exit.
EncodedCache& cache() {
    static EncodedCache instance;
    return instance;
}

// How a track or disc number is spelled together with its total, which differs per tag family.
enum class NumberStyle { xiph, id3, mp4 };

// Builds the TagLib properties that the tag writers pass to setProperties. The result depends on
// the style only in the track and disc numbers.
TagLib::PropertyMap propertiesFor(const FixtureTags& tags, NumberStyle style) {
    TagLib::PropertyMap map;
    // An unset optional leaves the key out altogether, while an empty string is still entered as a
    // value.
    auto put = [&](const char* key, const std::optional<QString>& value) {
        if (value) map.replace(key, TagLib::StringList(ts(*value)));
    };
    put("TITLE", tags.title);
    put("ARTIST", tags.artist);
    put("ALBUM", tags.album);
    put("ALBUMARTIST", tags.albumArtist);
    put("GENRE", tags.genre);
    put("COMMENT", tags.comment);
    put("LYRICS", tags.lyrics);
    if (tags.year) map.replace("DATE", TagLib::StringList(TagLib::String::number(*tags.year)));

    auto putNumber = [&](const char* numberKey, const char* totalKey,
                         const std::optional<int>& number, const std::optional<int>& total) {
        switch (style) {
            case NumberStyle::xiph:
                // Two separate keys, each written on its own: track 3 of 12 gives TRACKNUMBER=3
                // and TRACKTOTAL=12.
                if (number)
                    map.replace(numberKey, TagLib::StringList(TagLib::String::number(*number)));
                if (total)
                    map.replace(totalKey, TagLib::StringList(TagLib::String::number(*total)));
                break;
            case NumberStyle::id3:
                // One text for both: 3 of 12 gives "3/12", and 3 without a total gives "3". A
                // total without a number is not written, as there is nothing to attach it to.
                if (number) {
                    QString text = QString::number(*number);
                    if (total) text += u'/' + QString::number(*total);
                    map.replace(numberKey, TagLib::StringList(ts(text)));
                }
                break;
            case NumberStyle::mp4:
                // MP4 stores the two as a pair of integers, so a missing half becomes 0: track 3
                // without a total gives "3/0", a total of 12 alone "0/12".
                if (number || total) {
                    map.replace(numberKey,
                                TagLib::StringList(
                                    ts(u"%1/%2"_s.arg(number.value_or(0)).arg(total.value_or(0)))));
                }
                break;
        }
    };
    putNumber("TRACKNUMBER", "TRACKTOTAL", tags.trackNumber, tags.trackTotal);
    putNumber("DISCNUMBER", "DISCTOTAL", tags.discNumber, tags.discTotal);

    // Comes last and replaces, so an extra property with the name of a standard field wins over
    // it. Keys are upper-cased to match the names used above, and one key may hold several values.
    for (auto it = tags.extraProperties.constBegin(); it != tags.extraProperties.constEnd(); ++it) {
        TagLib::StringList values;
        for (const QString& value : it.value()) values.append(ts(value));
        map.replace(ts(it.key().toUpper()), values);
    }
    return map;
}

void addId3Pictures(TagLib::ID3v2::Tag* tag, const QList<FixturePicture>& pictures) {
    for (const FixturePicture& picture : pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType(ts(picture.mimeType));
        // The fixture's number is passed on unchecked as the ID3v2 picture type; FLAC uses the
        // same numbering, so flacPicture() can do likewise.
        frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.type));
        frame->setDescription(ts(picture.description));
        frame->setPicture(bv(picture.data));
        tag->addFrame(frame);  // the tag owns the frame
    }
}

void writeId3v2(TagLib::ID3v2::Tag* tag, const FixtureTags& tags) {
    tag->setProperties(propertiesFor(tags, NumberStyle::id3));
    addId3Pictures(tag, tags.pictures);
}

// Returns a new block that the caller must hand to a file or a comment, which then owns it.
TagLib::FLAC::Picture* flacPicture(const FixturePicture& picture) {
    auto* block = new TagLib::FLAC::Picture;
    block->setType(static_cast<TagLib::FLAC::Picture::Type>(picture.type));
    block->setMimeType(ts(picture.mimeType));
    block->setDescription(ts(picture.description));
    block->setData(bv(picture.data));
    // A FLAC picture block also records dimensions and colour depth. Data that Qt cannot decode is
    // still stored, with these left at their defaults, so a test can use a deliberately broken
    // picture.
    const QImage image = QImage::fromData(picture.data);
    if (!image.isNull()) {
        block->setWidth(image.width());
        block->setHeight(image.height());
        block->setColorDepth(image.depth());
    }
    return block;
}

// Pictures go inside the comment for Ogg Vorbis and Opus. FLAC passes false and adds its own
// blocks.
void writeXiph(TagLib::Ogg::XiphComment* comment, const FixtureTags& tags, bool withPictures) {
    comment->setProperties(propertiesFor(tags, NumberStyle::xiph));
    if (!withPictures) return;
    for (const FixturePicture& picture : tags.pictures) comment->addPicture(flacPicture(picture));
}

// Ignores case. A type outside this list is no error: the cover is stored with the format marked
// as unknown.
TagLib::MP4::CoverArt::Format coverFormat(const QString& mimeType) {
    const QString mime = mimeType.toLower();
    if (mime == u"image/png"_s) return TagLib::MP4::CoverArt::PNG;
    if (mime == u"image/jpeg"_s || mime == u"image/jpg"_s) return TagLib::MP4::CoverArt::JPEG;
    if (mime == u"image/gif"_s) return TagLib::MP4::CoverArt::GIF;
    if (mime == u"image/bmp"_s) return TagLib::MP4::CoverArt::BMP;
    return TagLib::MP4::CoverArt::Unknown;
}

// Only 3 selects ID3v2.3; every other value gives ID3v2.4.
TagLib::ID3v2::Version id3Version(const FixtureTags& tags) {
    return tags.id3v2Version == 3 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4;
}

// Rewrites the tags of the file in place. False means that TagLib could not parse or save it;
// write() turns that into an exception.
bool tagFile(const QString& path, FixtureFormat format, const FixtureTags& tags) {
    const QByteArray local = QFile::encodeName(path);
    // Points into local, which therefore has to outlive its use.
    const char* name = local.constData();
    switch (format) {
        case FixtureFormat::mp3: {
            // The false skips reading the audio properties, which tagging does not need; the other
            // formats do the same.
            TagLib::MPEG::File file(name, false);
            if (!file.isValid()) return false;
            // Collects the tag types to keep. StripOthers removes the rest on saving, so with both
            // flags off the file ends up without tags.
            int which = TagLib::MPEG::File::NoTags;
            if (tags.id3v2) {
                writeId3v2(file.ID3v2Tag(true), tags);
                which |= TagLib::MPEG::File::ID3v2;
            }
            if (tags.id3v1) {
                file.ID3v1Tag(true)->setProperties(propertiesFor(tags, NumberStyle::id3));
                which |= TagLib::MPEG::File::ID3v1;
            }
            // DoNotDuplicate stops TagLib from filling one ID3 tag from the other. A test can then
            // have an ID3v1 tag alone, or see just what ID3v1 itself could hold.
            return file.save(which, TagLib::File::StripOthers, id3Version(tags),
                             TagLib::File::DoNotDuplicate);
        }
        case FixtureFormat::flac: {
            TagLib::FLAC::File file(name, false);
            if (!file.isValid()) return false;
            // FLAC keeps pictures as metadata blocks, not inside the comment.
            writeXiph(file.xiphComment(true), tags, false);
            // The file takes ownership of each block.
            for (const FixturePicture& picture : tags.pictures)
                file.addPicture(flacPicture(picture));
            return file.save();
        }
        case FixtureFormat::ogg: {
            TagLib::Ogg::Vorbis::File file(name, false);
            if (!file.isValid()) return false;
            writeXiph(file.tag(), tags, true);
            return file.save();
        }
        case FixtureFormat::opus: {
            TagLib::Ogg::Opus::File file(name, false);
            if (!file.isValid()) return false;
            writeXiph(file.tag(), tags, true);
            return file.save();
        }
        case FixtureFormat::m4a: {
            TagLib::MP4::File file(name, false);
            if (!file.isValid()) return false;
            TagLib::MP4::Tag* tag = file.tag();
            tag->setProperties(propertiesFor(tags, NumberStyle::mp4));
            // Without pictures no cover item is set at all, rather than an empty one.
            if (!tags.pictures.isEmpty()) {
                TagLib::MP4::CoverArtList covers;
                for (const FixturePicture& picture : tags.pictures) {
                    // An MP4 cover holds only a format and the data, so the picture's type and
                    // description are lost here.
                    covers.append(
                        TagLib::MP4::CoverArt(coverFormat(picture.mimeType), bv(picture.data)));
                }
                tag->setItem("covr", TagLib::MP4::Item(covers));
            }
            return file.save();
        }
        case FixtureFormat::wav: {
            TagLib::RIFF::WAV::File file(name, false);
            if (!file.isValid()) return false;
            // As for mp3, a mask of what to keep: either tag can be written alone, both together,
            // or neither.
            int which = TagLib::RIFF::WAV::File::NoTags;
            if (tags.id3v2) {
                writeId3v2(file.ID3v2Tag(), tags);
                which |= TagLib::RIFF::WAV::File::ID3v2;
            }
            if (tags.riffInfo) {
                // INFO has only the basic fields; Tag::setProperties drops the rest.
                file.InfoTag()->setProperties(propertiesFor(tags, NumberStyle::id3));
                which |= TagLib::RIFF::WAV::File::Info;
            }
            return file.save(static_cast<TagLib::RIFF::WAV::File::TagTypes>(which),
                             TagLib::File::StripOthers, id3Version(tags));
        }
        case FixtureFormat::aiff: {
            TagLib::RIFF::AIFF::File file(name, false);
            if (!file.isValid()) return false;
            // ID3v2 is the only tag written for AIFF, and the id3v2 flag is not consulted here.
            writeId3v2(file.tag(), tags);
            return file.save(id3Version(tags));
        }
    }
    return false;
}

// Encodes in memory, without a file. The pixel format has no alpha channel, so the colour's
// transparency is not kept.
QByteArray encodeImage(int width, int height, QColor color, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format)) {
        throw AudioFixtureError(std::string("audio fixtures: cannot encode ") + format);
    }
    return bytes;
}

// A writable copy of a cached file.
QString copyTo(const QString& source, const QString& dir, const QString& fileName) {
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(fileName);
    // QFile::copy refuses to overwrite, so an earlier file of the same name has to go first.
    QFile::remove(path);
    if (!QFile::copy(source, path)) {
        throw AudioFixtureError("audio fixtures: cannot write " + path.toStdString());
    }
    // QFile::copy takes over the source's permissions; owner write access is set explicitly
    // because tagFile() changes the copy in place.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return path;
}

}  // namespace

// The copy does not go through TagLib, so it carries no tags from the fixtures.
QString AudioFixtures::writeWebm(const QString& dir, const QString& baseName, int durationMs) {
    const QString source =
        cache().get(u"webm-"_s + QString::number(durationMs), u".webm"_s,
                    sineInput(durationMs) + QStringList{u"-c:a"_s, u"libopus"_s, u"-b:a"_s,
                                                        u"48k"_s, u"-f"_s, u"webm"_s});
    return copyTo(source, dir, baseName + u".webm"_s);
}

QString AudioFixtures::writeVideo(const QString& dir, const QString& baseName, int fps,
                                  int durationMs, QSize size) {
    // Holds every parameter of the picture and the sound: 25 fps at 320x240 for 2000 ms gives
    // "video-25fps-320x240-2000".
    const QString key =
        u"video-%1fps-%2x%3-%4"_s.arg(fps).arg(size.width()).arg(size.height()).arg(durationMs);
    QStringList args{u"-f"_s, u"lavfi"_s, u"-i"_s,
                     u"testsrc=duration=%1:size=%2x%3:rate=%4"_s.arg(seconds(durationMs))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(fps)};
    args += sineInput(durationMs);
    // The test pattern and the tone are separate inputs; -shortest ends the file with the shorter
    // of the two.
    args += {u"-c:v"_s, u"mpeg4"_s,     u"-c:a"_s, u"aac"_s, u"-b:a"_s,
             u"64k"_s,  u"-shortest"_s, u"-f"_s,   u"mp4"_s};
    return copyTo(cache().get(key, u".mp4"_s, args), dir, baseName + u".mp4"_s);
}

QString AudioFixtures::writeBandedVideo(const QString& dir, const QString& baseName, int durationMs,
                                        QSize size) {
    const QString key =
        u"banded-video-%1x%2-%3"_s.arg(size.width()).arg(size.height()).arg(durationMs);
    // A plain colour with a white box over the top quarter: at a height of 240, rows 0 to 59 are
    // white. Such flat areas let a test tell from a few pixels where the picture lies.
    QStringList args{u"-f"_s, u"lavfi"_s, u"-i"_s,
                     u"color=c=0x203080:size=%1x%2:rate=25:duration=%3,"
                     "drawbox=x=0:y=0:w=iw:h=ih/4:color=white:t=fill"_s.arg(size.width())
                         .arg(size.height())
                         .arg(seconds(durationMs))};
    args += sineInput(durationMs);
    // A fixed low quantiser, where lower means better quality, keeps the compression from shifting
    // the flat colours much.
    args += {u"-c:v"_s, u"mpeg4"_s, u"-q:v"_s,      u"2"_s,  u"-c:a"_s, u"aac"_s,
             u"-b:a"_s, u"64k"_s,   u"-shortest"_s, u"-f"_s, u"mp4"_s};
    return copyTo(cache().get(key, u".mp4"_s, args), dir, baseName + u".mp4"_s);
}

QImage AudioFixtures::decodeFirstFrame(const QString& video) {
    // The key is a hash of the path, not of the content, so a path must keep the same video for
    // the life of the process. As 40 hex digits it is also a valid file name, which the path
    // itself would not be.
    const QString key =
        u"frame-"_s +
        QString::fromLatin1(
            QCryptographicHash::hash(video.toUtf8(), QCryptographicHash::Sha1).toHex());
    const QString png = cache().get(key, u".png"_s,
                                    {u"-i"_s, video, u"-frames:v"_s, u"1"_s, u"-pix_fmt"_s,
                                     u"rgb24"_s, u"-c:v"_s, u"png"_s, u"-f"_s, u"image2"_s});
    QImage frame(png);
    if (frame.isNull())
        throw AudioFixtureError("audio fixtures: ffmpeg wrote no frame of " + video.toStdString());
    // One fixed pixel format, whatever the PNG reader chose, so that callers can compare pixels
    // directly.
    return frame.convertToFormat(QImage::Format_RGB32);
}

QString AudioFixtures::write(const QString& dir, const QString& baseName, FixtureFormat format,
                             const FixtureTags& tags, int durationMs) {
    // The tags are not part of the key, since they are written only into the copy: each format and
    // duration is encoded once, as in "mp3-1000".
    const QString source =
        cache().get(name(format) + u'-' + QString::number(durationMs), extension(format),
                    sineInput(durationMs) + encoderArgs(format));
    const QString path = copyTo(source, dir, baseName + extension(format));
    // Always through TagLib, also without tags: that strips what the encoder left behind
    // (Ogg's ENCODER comment).
    if (!tagFile(path, format, tags)) {
        throw AudioFixtureError("audio fixtures: TagLib could not tag " + path.toStdString());
    }
    return path;
}

QString AudioFixtures::extension(FixtureFormat format) {
    return u'.' + name(format);
}

// These names serve as file extensions and as parts of the cache keys, so they must stay distinct.
QString AudioFixtures::name(FixtureFormat format) {
    switch (format) {
        case FixtureFormat::mp3:
            return u"mp3"_s;
        case FixtureFormat::flac:
            return u"flac"_s;
        case FixtureFormat::ogg:
            return u"ogg"_s;
        case FixtureFormat::opus:
            return u"opus"_s;
        case FixtureFormat::m4a:
            return u"m4a"_s;
        case FixtureFormat::wav:
            return u"wav"_s;
        case FixtureFormat::aiff:
            return u"aiff"_s;
    }
    return {};
}

// Kept by hand: a new enum value must be added here too, or tests that loop over the formats will
// pass it by.
QList<FixtureFormat> AudioFixtures::allFormats() {
    return {FixtureFormat::mp3, FixtureFormat::flac, FixtureFormat::ogg, FixtureFormat::opus,
            FixtureFormat::m4a, FixtureFormat::wav,  FixtureFormat::aiff};
}

QByteArray AudioFixtures::pngImage(int width, int height, QColor color) {
    return encodeImage(width, height, color, "PNG");
}

QByteArray AudioFixtures::jpegImage(int width, int height, QColor color) {
    return encodeImage(width, height, color, "JPEG");
}

FixturePicture AudioFixtures::pngCover(int width, int height, QColor color) {
    // Type 3 is the front cover in both ID3v2 and FLAC; the description stays empty.
    return {pngImage(width, height, color), u"image/png"_s, 3, {}};
}

FixturePicture AudioFixtures::jpegCover(int width, int height, QColor color) {
    return {jpegImage(width, height, color), u"image/jpeg"_s, 3, {}};
}

// Sets every kind of field at once, for tests that read everything back. The numbers are all
// different, so a mix-up of track, disc and total would show.
FixtureTags AudioFixtures::fullTags() {
    FixtureTags t;
    // The accented letter lies outside ASCII, and the last character needs a surrogate pair in
    // UTF-16 and four bytes in UTF-8, so a lossy text conversion would be noticed.
    t.title = u"Song \u00E9 \U0001F3B5"_s;
    t.artist = u"Artist"_s;
    t.album = u"Album"_s;
    t.albumArtist = u"Album Artist"_s;
    t.genre = u"rock and roll"_s;
    t.comment = u"A comment"_s;
    t.lyrics = u"La la la"_s;
    t.year = 1999;
    t.trackNumber = 3;
    t.trackTotal = 12;
    t.discNumber = 1;
    t.discTotal = 2;
    t.extraProperties.insert(u"COMPOSER"_s, {u"Composer"_s});
    // Two pictures that differ in format, size, colour, type and description, so a reader that
    // picks the wrong one can be told apart. Type 4 is the back cover.
    t.pictures = {pngCover(16, 12, Qt::green),
                  FixturePicture{jpegImage(4, 4, Qt::yellow), u"image/jpeg"_s, 4, u"the back"_s}};
    return t;
}

QString AudioFixtures::writeRandomBytes(const QString& dir, const QString& fileName, qint64 size,
                                        quint32 seed) {
    // Seeded, so the same size and seed give the same bytes on every run.
    QRandomGenerator random(seed);
    // The contents are undefined until the loop has filled every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) bytes[i] = static_cast<char>(random.generate() & 0xff);
    return writeBytes(dir, fileName, bytes);
}

// Writing no bytes returns 0, which equals the size, so an empty file is not taken for a failure.
QString AudioFixtures::writeEmpty(const QString& dir, const QString& fileName) {
    return writeBytes(dir, fileName, {});
}

QString AudioFixtures::writeBytes(const QString& dir, const QString& fileName,
                                  const QByteArray& bytes) {
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(fileName);
    QFile file(path);
    // An existing file is replaced. A short write counts as a failure, just like a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw AudioFixtureError("audio fixtures: cannot write " + path.toStdString());
    }
    return path;
}
