#include "local_audio/service/local_cover_service.h"

#include "common/data/tag_reader.h"
#include "common/util/failed_image_urls.h"
#include "common/util/persistence_utils.h"
#include "extensions/media_file_x.h"
#include "local_audio/data/cover_image_type.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/service/background_work.h"
#include "platform/logger.h"
#include "platform/plain_file.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"LocalCoverService"_s;

using Probe = std::function<void(const QString&)>;

// Larger folder images are passed over unread: a cover is never that big, and whatever is
// found ends up in the database.
constexpr qint64 kMaxFolderImageBytes = 20 * 1024 * 1024;

// Whether the bytes are a picture the cover views can draw, by their header.
bool isImage(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    static const QList<QByteArray> formats{"png", "jpeg", "jpg", "gif", "webp", "bmp"};
    return formats.contains(reader.format()) && reader.size().isValid();
}

// A folder image taken as the scan takes a file: a plain file and no symbolic link (also not
// one put in its place since it was probed), at most kMaxFolderImageBytes, and an image by
// its bytes. Anything else is passed over (none); a file that cannot be read throws.
std::optional<QByteArray> readFolderImage(const QString& path) {
    PlainFile file = PlainFile::read(path, kMaxFolderImageBytes);
    if (file.status != PlainFile::Status::read || !isImage(file.bytes)) return std::nullopt;
    return std::move(file.bytes);
}

// The album's first title: its first picture with bytes, else a folder image. Runs on a
// worker. A read that fails is logged and gives nothing (no folder fall-back after it).
std::optional<QByteArray> readCover(const QString& path, const Probe& probe) {
    try {
        if (probe) probe(path);
        const TagRecord tags = TagReader::read(path, true);
        for (const TagPicture& picture : tags.pictures) {
            if (!picture.data.isEmpty()) return picture.data;
        }
        const QDir folder = QFileInfo(path).dir();
        for (const QString& name : LocalCoverService::folderImageNames()) {
            const QString candidate = folder.filePath(name);
            if (probe) probe(candidate);
            const QFileInfo info(candidate);
            if (info.isSymLink() || !info.isFile()) continue;
            if (auto image = readFolderImage(candidate)) return image;
        }
    } catch (const std::exception& e) {
        Logger::e(e, kTag);
    }
    return std::nullopt;
}

// File names of media-controls covers: the UTC time as 17 digits (to the millisecond) or
// 20 (with microseconds when they are not zero), then the image's extension.
const QRegularExpression& coverFileName() {
    static const QRegularExpression re(u"^(\\d{17}|\\d{20})\\.(png|jpg|gif|webp|bmp)$"_s);
    return re;
}

// The 20-digit time of a cover file name, for ordering.
QString timeKey(const QString& digits) {
    return digits.size() == 17 ? digits + u"000"_s : digits;
}

QString writeCoverFile(const QString& dirPath, const QByteArray& bytes) {
    if (!QDir().mkpath(dirPath))
        throw std::runtime_error(u"Cannot create %1"_s.arg(dirPath).toStdString());
    const QDir dir(dirPath);
    const QString extension = CoverImageType::extension(bytes);

    using namespace std::chrono;
    qint64 micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    QString digits, name;
    for (;; ++micros) {  // a name that an overlapping call took is skipped
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(micros / 1000, Qt::UTC);
        digits = time.toString(u"yyyyMMddhhmmsszzz"_s);
        if (micros % 1000 != 0) digits += u"%1"_s.arg(micros % 1000, 3, 10, QChar(u'0'));
        name = digits + extension;
        if (!dir.exists(name)) break;
    }

    // Written aside and renamed into place: a reader never sees half a file.
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            u"Cannot write %1: %2"_s.arg(file.fileName(), file.errorString()).toStdString());

    // Only older covers go: a newer one belongs to a call that overlapped this one.
    const QString mine = timeKey(digits);
    for (const QString& other : dir.entryList(QDir::Files)) {
        const auto match = coverFileName().match(other);
        if (match.hasMatch() && timeKey(match.captured(1)) < mine)
            QFile::remove(dir.filePath(other));
    }
    return dir.filePath(name);
}

}  // namespace

LocalCoverService::LocalCoverService(std::shared_ptr<LibraryCoverDao> dao, QString imagesDir,
                                     FileProbe probe)
    : dao_(std::move(dao)), imagesDir_(std::move(imagesDir)), probe_(std::move(probe)) {}

const QStringList& LocalCoverService::folderImageNames() {
    static const QStringList names = [] {
        QStringList lower;
        for (const QString& base : {u"front"_s, u"cover"_s, u"album"_s, u"back"_s}) {
            for (const QString& ext : {u".jpg"_s, u".png"_s, u".jpeg"_s}) lower.append(base + ext);
        }
        QStringList all = lower;
        for (const QString& name : lower) all.append(name.left(1).toUpper() + name.mid(1));
        return all;
    }();
    return names;
}

QString LocalCoverService::imagesDir() const {
    return imagesDir_.isEmpty() ? getWorkingDir() + u"/images"_s : imagesDir_;
}

namespace {

// Holds its own references: a cover load may outlive the service that started it (a page
// closed, a test's services torn down), so nothing here goes back to the service.
QCoro::Task<std::optional<QByteArray>> loadCover(std::shared_ptr<LibraryCoverDao> dao,
                                                 std::function<void(const QString&)> probe,
                                                 qint64 albumId) {
    // Tasks and workers are started as statements of their own: g++ 12 mishandles
    // temporaries that live across a co_await inside one expression.
    std::optional<QByteArray> stored = co_await dao->getAlbumCover(albumId);
    if (stored) co_return stored;

    std::optional<QString> first = co_await dao->findPathOfFirstTrackInAlbum(albumId);
    if (!first || !MediaFileX::isPlayable(*first)) co_return std::nullopt;

    auto reading = BackgroundWork::run([file = *first, probe]() -> std::optional<QByteArray> {
        if (!QFileInfo(file).isFile())
            return std::nullopt;  // gone: the folder is not searched either
        return readCover(file, probe);
    });
    std::optional<QByteArray> found = co_await reading;
    if (!found) co_return std::nullopt;
    QString mimeType = CoverImageType::mimeType(*found);
    co_await dao->addAlbumCover(albumId, *found, mimeType);
    co_return found;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> LocalCoverService::getCover(qint64 albumId) {
    return loadCover(dao_, probe_, albumId);
}

QCoro::Task<std::optional<QUrl>> LocalCoverService::createMediaControlsArtUri(Audio audio) {
    const std::optional<QString> remote = audio.imageUrl() ? audio.imageUrl() : audio.albumArtUrl();
    if (remote) {
        if (FailedImageUrls::contains(*remote)) co_return std::nullopt;
        const QUrl url(*remote, QUrl::StrictMode);
        // Only web addresses go to the desktop: a feed must not hand it a local file.
        const bool web = url.scheme() == u"http"_s || url.scheme() == u"https"_s;
        if (!url.isValid() || !web || url.host().isEmpty()) co_return std::nullopt;
        co_return url;
    }
    if (!audio.canHaveLocalCover()) co_return std::nullopt;
    // Taken before the first wait, for the same reason as in loadCover.
    const std::shared_ptr<LibraryCoverDao> dao = dao_;
    const std::function<void(const QString&)> probe = probe_;
    const QString dir = imagesDir();
    auto probing =
        BackgroundWork::run([file = *audio.path()]() { return QFileInfo(file).isFile(); });
    const bool exists = co_await probing;
    if (!exists) co_return std::nullopt;

    auto loading = loadCover(dao, probe, *audio.albumDbId());
    std::optional<QByteArray> cover = co_await loading;
    if (!cover) co_return std::nullopt;
    auto writing =
        BackgroundWork::run([dir, bytes = *cover]() { return writeCoverFile(dir, bytes); });
    QString written = co_await writing;
    co_return QUrl::fromLocalFile(written);
}
