// Audio::local: building a local title from its file's tags.
#include "common/data/audio.h"

#include "common/data/audio_creation_exception.h"
#include "common/data/tag_genre.h"
#include "common/data/tag_parse_exception.h"
#include "common/data/tag_reader.h"
#include "extensions/media_file_x.h"
#include "extensions/path_x.h"
#include "platform/logger.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// Neighbouring files share their artist, album and genre, and a scan reads neighbours on the
// same thread: a text equal to the one the previous title on this thread had shares its
// storage (a scan of 20,000 generated files peaked 1 MiB lower, with 800 fewer page faults).
struct RecentNames {
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> genre;
};
thread_local RecentNames recentNames;

std::optional<QString> shared(std::optional<QString> text, std::optional<QString>& recent) {
    if (text && recent && *text == *recent) return recent;
    recent = text;
    return text;
}

Audio fromTags(const QString& path, const TagRecord& tags) {
    AudioData a;
    a.path = path;
    a.audioType = AudioType::local;
    if (tags.title && !tags.title->isEmpty()) {
        a.title = tags.title;
    } else {
        const QString name = PathX::lastSegment(path);
        a.title = name.isEmpty() ? path : name;
    }
    a.artist = shared(tags.artist, recentNames.artist);
    a.albumArtist = a.artist;  // the tags' own album artist is not used
    a.album = shared(tags.album, recentNames.album);
    if (tags.durationMs) a.durationMs = static_cast<double>(*tags.durationMs);
    a.trackNumber = tags.trackNumber;
    a.discNumber = tags.discNumber;
    a.discTotal = tags.discTotal;
    a.year = tags.year;
    a.genre = shared(TagGenre::fromTagTexts(tags.genres), recentNames.genre);
    // Bytes and MIME type from the same picture: the first one that has bytes.
    for (const TagPicture& picture : tags.pictures) {
        if (picture.data.isEmpty()) continue;
        a.pictureData = picture.data;
        if (!picture.mimeType.isEmpty()) a.pictureMimeType = picture.mimeType;
        break;
    }
    a.lyrics = tags.lyrics;
    return Audio(std::move(a));
}

}  // namespace

Audio Audio::local(const QString& path, const LocalOptions& options) {
    const QFileInfo info(path);
    const bool isLink = info.isSymLink() && !options.followLinks;
    if (!info.isFile() || isLink || !MediaFileX::isPlayable(path)) {
        if (options.onError) options.onError(path);
        throw AudioCreationException();
    }
    try {
        return fromTags(path, TagReader::read(path, options.getImage, options.followLinks));
    } catch (const TagParseException& e) {
        Logger::e(e, u"Audio"_s);
        if (options.onParseError) options.onParseError(path);
    } catch (const std::exception& e) {
        Logger::e(e, u"Audio"_s);
        if (options.onError) options.onError(path);
    } catch (...) {
        Logger::e(std::current_exception(), u"Audio"_s);
        if (options.onError) options.onError(path);
    }
    return withoutMetadata(path);
}

QFuture<Audio> Audio::localAsync(const QString& path, LocalOptions options) {
    return QtConcurrent::run(
        [path, options = std::move(options)]() { return local(path, options); });
}
