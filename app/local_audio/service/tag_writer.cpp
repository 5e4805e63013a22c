/*
 * Saves tag changes by editing a temporary copy beside the audio file and renaming it over the
 * original. TagWriter::write() runs the steps in a fixed order: check the pictures, resolve and
 * check the target, clear old copies, copy, edit through TagLib, sync, rename. Each step reports
 * failure by throwing ChangeMetadataException, and until the rename succeeds the temporary file
 * object deletes the copy on the way out. The picture helpers depend on the earlier check for size
 * and media type. Calls share no changing state, only the process start time that tells old copies
 * from current ones.
 */
#include "local_audio/service/tag_writer.h"

#include "local_audio/data/change_metadata_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

using namespace Qt::StringLiterals;
using TagWriteKind = ChangeMetadataException::Kind;

namespace {

// Copies written before this moment belong to an earlier run, which can no longer be saving.
const std::chrono::system_clock::time_point tagWriteProcessStart = std::chrono::system_clock::now();

// The file template in write() spells this prefix out again, and the two must stay equal or
// leftovers would no longer be recognised.
constexpr char tagWriteCopyPrefix[] = ".tavelune-";

// Does not return, so the code after a failed check may rely on the check having passed.
[[noreturn]] void tagWriteFail(TagWriteKind kind, const QString& message) {
    throw ChangeMetadataException(kind, message);
}

// TagLib takes a plain char* as Latin-1: always hand it UTF-8 explicitly.
TagLib::String tagText(const QString& s) {
    return TagLib::String(s.toStdString(), TagLib::String::UTF8);
}

// The size fits the narrower type because tagWriteCheckedPictures() has already limited each
// picture to 20 MiB.
TagLib::ByteVector tagBytes(const QByteArray& data) {
    return TagLib::ByteVector(data.constData(), static_cast<unsigned int>(data.size()));
}

// An empty value removes the field. A field that should stay as it is never gets here, because its
// optional in TagChanges is unset.
void tagWriteSetOrErase(TagLib::PropertyMap& map, const char* key, const QString& value) {
    if (value.isEmpty()) {
        map.erase(key);
    } else {
        map.replace(key, TagLib::StringList(tagText(value)));
    }
}

// The total after "/" of a stored "n/total", kept when only the number changes.
TagLib::String tagTotalOf(const TagLib::PropertyMap& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->second.isEmpty()) return {};
    const TagLib::String current = it->second.front();
    const int slash = current.find("/");
    // For "3/12" the slash is at 1 and the result is "12"; for a plain "3" there is no slash and
    // the result is empty.
    return slash < 0 ? TagLib::String() : current.substr(static_cast<unsigned int>(slash + 1));
}

// Starts from the properties the file already has, because setProperties() replaces the whole set:
// writing back only the changed keys would drop the others.
void tagWriteApplyProperties(TagLib::File* file, const TagChanges& c) {
    TagLib::PropertyMap map = file->properties();
    if (c.title) tagWriteSetOrErase(map, "TITLE", *c.title);
    if (c.artist) tagWriteSetOrErase(map, "ARTIST", *c.artist);
    if (c.album) tagWriteSetOrErase(map, "ALBUM", *c.album);
    if (c.genre) tagWriteSetOrErase(map, "GENRE", *c.genre);
    if (c.trackNumber) {
        // Setting track 5 on a stored "3/12" writes "5/12"; on a stored "3" it writes "5".
        TagLib::String text = TagLib::String::number(static_cast<int>(*c.trackNumber));
        const TagLib::String total = tagTotalOf(map, "TRACKNUMBER");
        if (!total.isEmpty()) text += "/" + total;
        map.replace("TRACKNUMBER", TagLib::StringList(text));
    }
    // Unlike the track total, a stored disc total is not carried over: disc 2 without a total
    // turns "1/3" into "2". The total is looked at only together with a disc number.
    if (c.discNumber) {
        TagLib::String text = TagLib::String::number(static_cast<int>(*c.discNumber));
        if (c.discTotal) text += "/" + TagLib::String::number(static_cast<int>(*c.discTotal));
        map.replace("DISCNUMBER", TagLib::StringList(text));
        // Xiph comments may keep the total in fields of its own: they must not disagree.
        for (const char* key : {"DISCTOTAL", "TOTALDISCS"}) {
            if (!map.contains(key)) continue;
            if (c.discTotal) {
                map.replace(key, TagLib::StringList(
                                     TagLib::String::number(static_cast<int>(*c.discTotal))));
            } else {
                map.erase(key);
            }
        }
    }
    file->setProperties(map);
}

// The caller owns the new picture until addPicture() takes it over, which both the FLAC file and
// the Xiph comment do.
TagLib::FLAC::Picture* tagWriteFlacPicture(const MetadataPicture& p) {
    auto* picture = new TagLib::FLAC::Picture();
    picture->setData(tagBytes(p.data));
    picture->setMimeType(tagText(p.mimeType));
    picture->setType(static_cast<TagLib::FLAC::Picture::Type>(p.pictureType));
    return picture;
}

void tagWriteReplaceId3v2Pictures(TagLib::ID3v2::Tag* tag, const QList<MetadataPicture>& pictures) {
    tag->removeFrames("APIC");
    for (const MetadataPicture& p : pictures) {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
        frame->setPicture(tagBytes(p.data));
        frame->setMimeType(tagText(p.mimeType));
        frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(p.pictureType));
        // The tag takes ownership of the frame, so it is not deleted here.
        tag->addFrame(frame);
    }
}

void tagWriteReplaceXiphPictures(TagLib::Ogg::XiphComment* tag,
                                 const QList<MetadataPicture>& pictures) {
    tag->removeAllPictures();
    for (const MetadataPicture& p : pictures) tag->addPicture(tagWriteFlacPicture(p));
}

// Finds the container by its concrete TagLib type and replaces all its pictures with the given
// ones. An empty list means no change, not removal. A throw from here comes before save(), so
// nothing has been written even to the copy.
void tagWriteApplyPictures(TagLib::File* file, const QList<MetadataPicture>& pictures,
                           const QString& path) {
    if (pictures.isEmpty()) return;
    if (auto* f = dynamic_cast<TagLib::MPEG::File*>(file)) {
        // Creates the ID3v2 tag when the file has none, so the pointer is not null.
        tagWriteReplaceId3v2Pictures(f->ID3v2Tag(true), pictures);
    } else if (auto* f = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        tagWriteReplaceId3v2Pictures(f->ID3v2Tag(), pictures);
    } else if (auto* f = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        tagWriteReplaceId3v2Pictures(f->tag(), pictures);
    } else if (auto* f = dynamic_cast<TagLib::FLAC::File*>(file)) {
        f->removePictures();
        // A FLAC file can hold pictures in its own blocks and also inside its Xiph comment. Both
        // are cleared, or an old cover could survive beside the new one. The comment may be
        // absent, hence the test.
        if (auto* xiph = f->xiphComment()) xiph->removeAllPictures();
        for (const MetadataPicture& p : pictures) f->addPicture(tagWriteFlacPicture(p));
    } else if (auto* f = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
        tagWriteReplaceXiphPictures(f->tag(), pictures);
    } else if (auto* f = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
        tagWriteReplaceXiphPictures(f->tag(), pictures);
    } else if (auto* f = dynamic_cast<TagLib::MP4::File*>(file)) {
        TagLib::MP4::CoverArtList art;
        for (const MetadataPicture& p : pictures) {
            TagLib::MP4::CoverArt::Format format = TagLib::MP4::CoverArt::Unknown;
            if (p.mimeType == u"image/jpeg"_s)
                format = TagLib::MP4::CoverArt::JPEG;
            else if (p.mimeType == u"image/png"_s)
                format = TagLib::MP4::CoverArt::PNG;
            else if (p.mimeType == u"image/bmp"_s)
                format = TagLib::MP4::CoverArt::BMP;
            else if (p.mimeType == u"image/gif"_s)
                format = TagLib::MP4::CoverArt::GIF;
            // WebP passes the general picture check but has no cover format here, so it is refused
            // for MP4 files.
            if (format == TagLib::MP4::CoverArt::Unknown)
                tagWriteFail(
                    TagWriteKind::pictureNotImage,
                    u"This file can hold JPEG, PNG, BMP or GIF pictures only, not "_s + p.mimeType);
            art.append(TagLib::MP4::CoverArt(format, tagBytes(p.data)));
        }
        // Setting the item replaces the whole cover list at once, so no separate removal is
        // needed.
        f->tag()->setItem("covr", TagLib::MP4::Item(art));
    } else {
        tagWriteFail(TagWriteKind::noPictureSupport, u"This file cannot hold pictures: "_s + path);
    }
}

// Each picture must be an image by its bytes, which also name its media type.
QList<MetadataPicture> tagWriteCheckedPictures(const QList<MetadataPicture>& pictures) {
    QList<MetadataPicture> out;
    for (MetadataPicture p : pictures) {
        if (p.data.size() > TagWriter::kMaxPictureBytes)
            tagWriteFail(TagWriteKind::pictureTooLarge, u"The picture is larger than 20 MiB"_s);
        const QString mime = TagWriter::imageMimeType(p.data);
        if (mime.isEmpty())
            tagWriteFail(TagWriteKind::pictureNotImage, u"The picture is not an image"_s);
        p.mimeType = mime;
        // ID3v2 and FLAC number picture types from 0 to 20; anything outside that range becomes 3,
        // the front cover.
        if (p.pictureType < 0 || p.pictureType > 20) p.pictureType = 3;
        out.append(p);
    }
    return out;
}

// Copies in blocks of 64 KiB, so memory use does not grow with the file. The target must already
// be open for writing.
void tagWriteCopyInto(const QString& from, QFile& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        tagWriteFail(TagWriteKind::fileMissing,
                     u"Cannot read "_s + from + u": "_s + source.errorString());
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            tagWriteFail(TagWriteKind::writeFailed,
                         u"Cannot read "_s + from + u": "_s + source.errorString());
        if (n == 0) break;
        if (to.write(buffer, n) != n)
            tagWriteFail(TagWriteKind::notWritable,
                         u"Cannot write a copy of "_s + from + u": "_s + to.errorString());
    }
    // Writes are buffered, so a full disk may show only when the buffer is flushed.
    if (!to.flush())
        tagWriteFail(TagWriteKind::notWritable,
                     u"Cannot write a copy of "_s + from + u": "_s + to.errorString());
}

// The copy reaches the disk before it replaces the original.
void tagWriteSyncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        tagWriteFail(TagWriteKind::writeFailed, u"Cannot reopen the written copy of "_s + path);
    // Syncing works on the file, not on the descriptor, so it also covers what TagLib wrote
    // through its own handle. Renaming first could leave a damaged file under the original name
    // after a power cut.
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        tagWriteFail(TagWriteKind::notWritable, u"Cannot write "_s + path + u": "_s +
                                                    QString::fromLocal8Bit(std::strerror(errno)));
}

// Copies left in the folder by an earlier run that was killed while saving go first.
void tagWriteRemoveLeftovers(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Clearing old copies is optional work: a folder that cannot be listed does not stop the save.
    if (fd < 0) return;
    // closedir() closes the descriptor given to fdopendir(). The duplicate goes there, which
    // leaves fd open for the removals below.
    const int listFd = ::dup(fd);
    DIR* dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (!dir && listFd >= 0) ::close(listFd);
    // Names are gathered first and removed after the listing ends, so the folder does not change
    // while it is being read.
    QList<QByteArray> names;
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr) {
        if (TagWriter::isCopyName(entry->d_name)) names.append(entry->d_name);
    }
    if (dir) ::closedir(dir);
    for (const QByteArray& name : std::as_const(names)) TagWriter::removeLeftover(fd, name);
    ::close(fd);
}

}  // namespace

bool TagWriter::isCopyName(const QByteArray& fileName) {
    if (!fileName.startsWith(tagWriteCopyPrefix)) return false;
    // sizeof counts the closing zero byte, so one is taken off to skip exactly the prefix.
    const QByteArray rest = fileName.mid(qsizetype(sizeof tagWriteCopyPrefix) - 1);
    if (rest.size() < 6) return false;
    for (int i = 0; i < 6; ++i) {
        const char c = rest.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    // After ".tavelune-", "aB3xY9" and "aB3xY9.mp3" match, while "aB3xY9.tar.gz" does not: write()
    // appends only the last suffix, which holds no further dot.
    return rest.size() == 6 || (rest.at(6) == '.' && rest.indexOf('.', 7) < 0);
}

bool TagWriter::removeLeftover(int folderFd, const QByteArray& fileName) {
    if (!isCopyName(fileName)) return false;
    struct stat st {};
    // Links are not followed, so a link with a matching name is left alone. The check and the
    // removal both go through the open folder, and so stay in it even if its path changes
    // meanwhile.
    if (::fstatat(folderFd, fileName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
        return false;
    const auto written = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    // A copy being filled by another worker of this process is newer than the start time and is
    // spared.
    if (written >= tagWriteProcessStart) return false;
    return ::unlinkat(folderFd, fileName.constData(), 0) == 0;
}

QString TagWriter::imageMimeType(const QByteArray& data) {
    if (data.startsWith("\xFF\xD8\xFF")) return u"image/jpeg"_s;
    if (data.startsWith("\x89PNG\r\n\x1A\n")) return u"image/png"_s;
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a")) return u"image/gif"_s;
    // Two letters are a weak mark that plain text could also start with, so a minimum length is
    // asked for as well.
    if (data.startsWith("BM") && data.size() > 26) return u"image/bmp"_s;
    // WAV files start with "RIFF" too; the four bytes at offset 8, after the size field, tell what
    // the container holds.
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP") return u"image/webp"_s;
    return {};
}

// The picture type is passed on unchecked; write() corrects it when it is out of range.
MetadataPicture TagWriter::readPictureFile(const QString& path, int pictureType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        tagWriteFail(TagWriteKind::pictureUnreadable,
                     u"Cannot read "_s + path + u": "_s + file.errorString());
    // One byte more than allowed tells a too large file without reading all of it.
    const QByteArray data = file.read(kMaxPictureBytes + 1);
    // A failed read can return short or empty data. Testing for it first keeps a disk error from
    // being reported as a file that is not an image.
    if (file.error() != QFileDevice::NoError)
        tagWriteFail(TagWriteKind::pictureUnreadable,
                     u"Cannot read "_s + path + u": "_s + file.errorString());
    if (data.size() > kMaxPictureBytes)
        tagWriteFail(TagWriteKind::pictureTooLarge, path + u" is larger than 20 MiB"_s);
    const QString mime = imageMimeType(data);
    if (mime.isEmpty()) tagWriteFail(TagWriteKind::pictureNotImage, path + u" is not an image"_s);
    return MetadataPicture{data, mime, pictureType};
}

QList<MetadataPicture> TagWriter::write(const QString& path, const TagChanges& changes) {
    // Done before the audio file is looked at, so a bad picture costs no copying.
    const QList<MetadataPicture> pictures = tagWriteCheckedPictures(changes.pictures);

    const QFileInfo info(path);
    if (!info.exists()) tagWriteFail(TagWriteKind::fileMissing, u"The file is gone: "_s + path);
    // A link stays a link: its target is the file that changes.
    const QString target = info.canonicalFilePath();
    const QFileInfo targetInfo(target);
    if (!targetInfo.isFile())
        tagWriteFail(TagWriteKind::unsupportedFormat, u"Not a plain file: "_s + path);
    // The copy replaces the file by a rename, which the file's own mode does not stop: a
    // file marked read-only is refused here, also for a user whom access() lets write.
    const bool markedReadOnly =
        !(targetInfo.permissions() &
          (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    if (markedReadOnly || ::access(QFile::encodeName(target).constData(), W_OK) != 0)
        tagWriteFail(TagWriteKind::notWritable, u"The file is read-only: "_s + path);

    tagWriteRemoveLeftovers(targetInfo.absolutePath());
    // TagLib picks the format by the extension, so the copy keeps it.
    const QString suffix = targetInfo.suffix();
    // The copy must be in the target's own folder, because rename() cannot move a file to another
    // file system.
    QTemporaryFile copy(targetInfo.absolutePath() + u"/.tavelune-XXXXXX"_s +
                        (suffix.isEmpty() ? QString() : u"."_s + suffix));
    if (!copy.open())
        tagWriteFail(TagWriteKind::notWritable,
                     u"Cannot write into the folder of "_s + path + u": "_s + copy.errorString());
    tagWriteCopyInto(target, copy);
    // Closing writes out the remaining data and frees the handle before TagLib opens the copy by
    // name. The file stays, and is still deleted automatically if a later step throws.
    copy.close();
    // A temporary file is created readable and writable by its owner only; without this step the
    // saved file would lose its former permissions.
    if (!QFile::setPermissions(copy.fileName(), targetInfo.permissions()))
        tagWriteFail(TagWriteKind::writeFailed,
                     u"Cannot set the permissions of the copy of "_s + path);

    {
        // Audio properties such as the duration are not needed, so reading them is turned off. The
        // block makes TagLib close the copy before it is synced and renamed.
        TagLib::FileRef ref(QFile::encodeName(copy.fileName()).constData(), false);
        if (ref.isNull() || !ref.file() || !ref.file()->isValid())
            tagWriteFail(TagWriteKind::unsupportedFormat, u"Cannot write tags into "_s + path);
        if (ref.file()->readOnly())
            tagWriteFail(TagWriteKind::notWritable, u"Cannot write tags into "_s + path);
        tagWriteApplyProperties(ref.file(), changes);
        tagWriteApplyPictures(ref.file(), pictures, path);
        if (!ref.file()->save())
            tagWriteFail(TagWriteKind::writeFailed,
                         u"Writing the tags of "_s + path + u" failed"_s);
    }
    tagWriteSyncFile(copy.fileName());
    // The rename swaps the file in one step: a reader opening the path gets either the old content
    // or the new, not a mixture.
    if (::rename(QFile::encodeName(copy.fileName()).constData(),
                 QFile::encodeName(target).constData()) != 0) {
        tagWriteFail(TagWriteKind::writeFailed, u"Cannot replace "_s + path + u": "_s +
                                                    QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The temporary name no longer exists after the rename, so there is nothing left to delete.
    copy.setAutoRemove(false);
    return pictures;
}
