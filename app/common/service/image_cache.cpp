/*
 * Turns an address or an album id into a decoded QImage. An address is looked up in memory, then
 * on disk, then on the network, while an album's bytes come from the CoverSource. Callers that
 * want the same key share one running load, and loads of one address at several sizes share one
 * download. Decoding runs on pool threads and index work on the disk executor, while the maps and
 * the memory cache are touched only by the coroutines and their callers. The load coroutines hold
 * a QPointer and test it after a co_await, because the cache may be destroyed while they are
 * suspended.
 */
#include "common/service/image_cache.h"

#include "common/service/cover_source.h"
#include "common/service/image_load_exception.h"
#include "common/util/failed_image_urls.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/outside_request.h"
#include "platform/plugins/image_cache_db_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/standard_dirs.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

// What a worker hands back: the picture and its disk copy, or the reason it failed.
struct Decoded {
    QImage image;
    // Empty when no copy was asked for or when encoding it failed; loadTask() then stores nothing.
    QByteArray copy;
    // Empty on success; callers test it before they use the image.
    QString error;
};

namespace {

const QString kTag = u"ImageCache"_s;

// Wall time, because the stamps in the index must stay comparable after a restart.
qint64 wallSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

// Reads the header of a picture and checks its size before anything is decoded.
QSize checkedSourceSize(QImageReader& reader, qint64 maxPixels) {
    if (!reader.canRead()) {
        throw ImageLoadException("not a picture: " + utf8(reader.errorString()));
    }
    // The size is invalid when the reader cannot tell it from the header; the pixel limit is then
    // not tested here.
    const QSize source = reader.size();
    // The product is taken in 64 bits, as 60000 x 60000 already exceeds an int. With the default
    // limit of 67108864 pixels, 8192 x 8192 just passes and 8193 x 8192 is refused.
    if (source.isValid() && qint64(source.width()) * source.height() > maxPixels) {
        throw ImageLoadException("picture too large: " + std::to_string(source.width()) + "x" +
                                 std::to_string(source.height()));
    }
    return source;
}

// Runs `work` on a worker thread; the future completes with its result.
Future<Decoded> onWorker(std::function<Decoded()> work) {
    Completer<Decoded> done;
    (void)QtConcurrent::run([work = std::move(work), done]() mutable {
        Decoded d;
        // An exception leaving the job would skip complete() and leave the waiting coroutine
        // suspended, so it travels as text in `error`.
        try {
            d = work();
        } catch (const std::exception& e) {
            d.error = QString::fromUtf8(e.what());
        }
        done.complete(std::move(d));
    });
    return done.future();
}

}  // namespace

// memory_ takes its limits from options_, which works because options_ is declared before it in
// the class. network_ is a child of this object and is deleted with it.
ImageCache::ImageCache(Options options, std::shared_ptr<CoverSource> covers, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      network_(new QNetworkAccessManager(this)),
      memory_(options_.memoryBytes, options_.memoryCount),
      covers_(std::move(covers)) {
    // The folder must be settled here, because disk() copies it into the executor's factory on
    // first use.
    if (options_.diskFolder.isEmpty()) {
        // The host names the folder of the index and files; without it, the cache folder.
        auto& plugins = PlatformPlugins::instance();
        if (plugins.has<ImageCacheDbPlugin>())
            options_.diskFolder = plugins.get<ImageCacheDbPlugin>()->cacheFolder();
        if (options_.diskFolder.isEmpty()) {
            options_.diskFolder = QDir(StandardDirs::instance().cache()).filePath(u"images"_s);
        }
    }
}

ImageCache::~ImageCache() = default;

// A "file" address without a host fails the first test; an "ftp" address with a host fails the
// second.
bool ImageCache::isLoadableAddress(const QString& url) {
    const QUrl u(url);
    if (!u.isValid() || u.host().isEmpty()) return false;
    const QString scheme = u.scheme().toLower();
    return scheme == u"http"_s || scheme == u"https"_s;
}

// A side that is not set counts as 0: "cover:7" at width 200 with no height gives "200x0 cover:7".
// Each size of a picture thus has its own entry in memory_ and loading_.
QString ImageCache::keyFor(const QString& url, const ImagePixelSize& size) {
    return QString::number(size.width.value_or(0)) + u'x' +
           QString::number(size.height.value_or(0)) + u' ' + url;
}

// Creates the executor on first use. The factory captures copies of the folder and limits, so it
// does not depend on this object.
SingleThreadExecutor<ImageDiskCache>& ImageCache::disk() {
    if (!disk_) {
        disk_ = std::make_unique<SingleThreadExecutor<ImageDiskCache>>(
            [folder = options_.diskFolder, limits = options_.diskLimits] {
                return std::make_unique<ImageDiskCache>(folder, limits);
            },
            u"image-disk-cache"_s);
    }
    return *disk_;
}

std::optional<QImage> ImageCache::cached(const QString& url, const ImagePixelSize& size) {
    return memory_.get(keyFor(url, size));
}

Future<QImage> ImageCache::load(const QString& url, const ImagePixelSize& size) {
    const QString key = keyFor(url, size);
    if (auto image = memory_.get(key)) {
        Completer<QImage> done;
        done.complete(*image);
        return done.future();
    }
    if (auto it = loading_.constFind(key); it != loading_.constEnd()) return *it;
    auto future = startFuture(loadTask(url, size));
    // A task can finish before startFuture() returns, as a refused address does by throwing ahead
    // of any co_await. Its ForgetLoading has then already run, and an entry inserted now would
    // stay and hand the same old result to later callers.
    if (!future.isCompleted()) loading_.insert(key, future);
    return future;
}

// The coroutine below creates no lambdas: the compiler mishandles captures of coroutine
// locals, so every job is built by a plain function.
QCoro::Task<QImage> ImageCache::loadTask(QString url, ImagePixelSize size) {
    QPointer<ImageCache> self(this);
    const QString key = keyFor(url, size);
    // Stands before the first check, so that a refusal passes through it too.
    const ForgetLoading forget{self, key};

    if (!isLoadableAddress(url)) {
        // An empty address fails like other refused ones but is not recorded.
        if (!url.isEmpty()) FailedImageUrls::add(url);
        throw ImageLoadException("not an http or https address with a host: " + utf8(url));
    }

    // The disk copy first; a missing or broken copy only means going to the network.
    std::optional<QByteArray> stored;
    try {
        stored = co_await readDisk(url);
    } catch (const std::exception& e) {
        Logger::w(u"Image cache lookup failed: "_s + QString::fromUtf8(e.what()), kTag);
    }
    if (!self) throw ImageLoadException("image cache gone");
    if (stored) {
        // No disk copy is asked for, since these bytes are the disk copy.
        Decoded fromDisk = co_await decodeJob(*stored, size, false);
        if (!self) throw ImageLoadException("image cache gone");
        if (fromDisk.error.isEmpty()) {
            memory_.put(key, fromDisk.image);
            co_return fromDisk.image;
        }
        // Must run ahead of the storeDisk() below, or it would delete the fresh copy. If the
        // network fails as well, the broken copy is at least not decoded again next time.
        removeDisk(url);
    }

    QByteArray bytes;
    try {
        bytes = co_await fetch(url);
    } catch (...) {
        if (self) FailedImageUrls::add(url);
        // Rethrown unchanged, so that an HTTP status in the exception reaches the caller.
        throw;
    }
    if (!self) throw ImageLoadException("image cache gone");

    Decoded decoded = co_await decodeJob(bytes, size, true);
    if (!self) throw ImageLoadException("image cache gone");
    if (!decoded.error.isEmpty()) {
        FailedImageUrls::add(url);
        throw ImageLoadException(utf8(decoded.error));
    }
    memory_.put(key, decoded.image);
    // Not awaited: the picture is returned without waiting for the disk.
    if (!decoded.copy.isEmpty()) storeDisk(url, decoded.copy);
    co_return decoded.image;
}

Future<Decoded> ImageCache::decodeJob(QByteArray bytes, ImagePixelSize size, bool withDiskCopy) {
    // The limits are copied to locals so that the job does not capture this object, which may be
    // gone while the worker still runs.
    const qint64 maxPixels = options_.maxSourcePixels;
    const int limit = options_.allocationLimitMiB;
    return onWorker([bytes, size, maxPixels, limit, withDiskCopy]() {
        Decoded d;
        d.image = decode(bytes, size, maxPixels, limit);
        if (withDiskCopy) d.copy = diskCopy(bytes, maxPixels, limit);
        return d;
    });
}

Future<std::optional<QByteArray>> ImageCache::readDisk(QString url) {
    return disk().post([url](ImageDiskCache& d) { return d.read(url, wallSeconds()); });
}

// The future is dropped, so nothing here waits for the write or hears of its failure.
void ImageCache::storeDisk(QString url, QByteArray copy) {
    (void)disk().post([url, copy](ImageDiskCache& d) { d.write(url, copy, wallSeconds()); });
}

void ImageCache::removeDisk(QString url) {
    (void)disk().post([url](ImageDiskCache& d) { d.remove(url); });
}

// Keyed by address alone: asking for one picture at 200 and at 400 pixels wide makes two entries
// in loading_ but one in fetching_, and networkRequests_ rises by one.
Future<QByteArray> ImageCache::fetch(const QString& url) {
    if (auto it = fetching_.constFind(url); it != fetching_.constEnd()) return *it;
    ++networkRequests_;
    Future<QByteArray> future = startFuture(fetchTask(url));
    // The answer comes in a later turn of the event loop, always after this.
    fetching_.insert(url, future);
    return future;
}

QCoro::Task<QByteArray> ImageCache::fetchTask(QString url) {
    QPointer<ImageCache> self(this);
    OutsideRequest request;
    request.url = QUrl(url);
    request.maxRedirects = 5;
    request.connectTimeout = options_.connectTimeout;
    request.deadline = options_.requestTimeout;
    request.maxBodyBytes = options_.maxDownloadBytes;
    auto sending = OutsideRequest::send(*network_, std::move(request));
    OutsideRequest::Answer answer = co_await std::move(sending);
    // Removed before the answer is judged, so a failed download is not shared with later callers
    // and the next call sends a new request.
    if (self) self->fetching_.remove(url);
    // The specific reasons are tested before the general error, so that each keeps its own
    // message.
    if (answer.timeout == OutsideRequest::Timeout::connect)
        throw ImageLoadException("no answer within the connection time-out");
    if (answer.timeout == OutsideRequest::Timeout::deadline)
        throw ImageLoadException("request time-out");
    if (answer.tooLarge) throw ImageLoadException("picture too large to download");
    if (answer.gone) throw ImageLoadException("image cache gone");
    // A 404 gives "HTTP 404 from" the host, with status 404; a 200 whose transfer breaks off gives
    // the network's error text, with status 0.
    if (answer.error != QNetworkReply::NoError) {
        // A good status with a broken transfer is a network failure, not the server's answer.
        const int status = answer.status < 400 ? 0 : answer.status;
        // errorString() of an error status names the whole address, query and all.
        throw ImageLoadException(
            status != 0 ? "HTTP " + std::to_string(status) + " from " + utf8(answer.url.host())
                        : utf8(answer.errorString),
            status);
    }
    co_return std::move(answer.body);
}

std::optional<QImage> ImageCache::cachedLocalCover(qint64 albumId, const ImagePixelSize& size) {
    // No address that passes isLoadableAddress() begins with "cover:", so covers can share the
    // maps with network pictures.
    return memory_.get(keyFor(u"cover:"_s + QString::number(albumId), size));
}

Future<QImage> ImageCache::loadLocalCover(qint64 albumId, const ImagePixelSize& size) {
    const QString key = keyFor(u"cover:"_s + QString::number(albumId), size);
    if (auto image = memory_.get(key)) {
        Completer<QImage> done;
        done.complete(*image);
        return done.future();
    }
    if (auto it = loading_.constFind(key); it != loading_.constEnd()) return *it;
    // Passes covers_ by value, so the coroutine keeps the source alive across its co_await even
    // when the cache is destroyed.
    auto future = startFuture(loadCoverTask(albumId, size, covers_));
    if (!future.isCompleted()) loading_.insert(key, future);
    return future;
}

QCoro::Task<QImage> ImageCache::loadCoverTask(qint64 albumId, ImagePixelSize size,
                                              std::shared_ptr<CoverSource> source) {
    QPointer<ImageCache> self(this);
    const QString key = keyFor(u"cover:"_s + QString::number(albumId), size);
    const ForgetLoading forget{self, key};
    if (!source) throw ImageLoadException("no cover source");
    std::optional<QByteArray> bytes = co_await source->getCover(albumId);
    if (!self) throw ImageLoadException("image cache gone");
    // Empty bytes count as no cover. Failures here are not added to FailedImageUrls, as there is
    // no address to record.
    if (!bytes || bytes->isEmpty()) throw ImageLoadException("album has no cover");
    // Covers get no disk copy; once memory has dropped one, the source is asked again.
    Decoded decoded = co_await decodeJob(*bytes, size, false);
    if (!self) throw ImageLoadException("image cache gone");
    if (!decoded.error.isEmpty()) throw ImageLoadException(utf8(decoded.error));
    memory_.put(key, decoded.image);
    co_return decoded.image;
}

void ImageCache::clearMemory() {
    memory_.clear();
}

// Memory is emptied at once, the disk in a job this task waits for. A load still running may fill
// both again afterwards.
QCoro::Task<void> ImageCache::clearAll() {
    memory_.clear();
    co_await disk().run([](ImageDiskCache& d) { d.clear(); });
}

QCoro::Task<int> ImageCache::diskEntryCount() {
    co_return co_await disk().run([](ImageDiskCache& d) { return d.entryCount(); });
}

QImage ImageCache::decode(const QByteArray& bytes, const ImagePixelSize& size, qint64 maxPixels,
                          int allocationLimitMiB) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Makes read() fail when the decoded picture would need more memory than this, also where the
    // header gave no size.
    reader.setAllocationLimit(allocationLimitMiB);
    // Applies the orientation stored in the picture's metadata.
    reader.setAutoTransform(true);
    const QSize source = checkedSourceSize(reader, maxPixels);
    if (source.isValid()) {
        const ImagePixelSize target =
            ImagePixelSize::scaledTo(source.width(), source.height(), size);
        if (target.width && target.height &&
            (*target.width != source.width() || *target.height != source.height())) {
            // Must be set before read(), so that scaling is part of decoding. With an unknown
            // source size the picture is decoded at full size.
            reader.setScaledSize(QSize(*target.width, *target.height));
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        throw ImageLoadException("cannot decode picture: " + utf8(reader.errorString()));
    }
    // Formats that Qt paints quickly; converting here keeps that work on the worker.
    const auto format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format) image.convertTo(format);
    return image;
}

QByteArray ImageCache::diskCopy(const QByteArray& bytes, qint64 maxPixels, int allocationLimitMiB) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize source = checkedSourceSize(reader, maxPixels);
    const int side = ImagePixelSize::maxSide;
    // Small pictures are kept byte for byte and lose no quality: 1024 x 1024 is returned as it is,
    // 1025 x 10 is encoded anew.
    if (source.isValid() && source.width() <= side && source.height() <= side) return bytes;
    QImage image = decode(bytes, {side, side}, maxPixels, allocationLimitMiB);
    // Needed when decode() could not scale because the size was unknown: 3000 x 1500 becomes 1024
    // x 512.
    if (image.width() > side || image.height() > side) {
        image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    // JPEG cannot hold transparency, so pictures with an alpha channel become PNG.
    QImageWriter writer(&target, image.hasAlphaChannel() ? "png" : "jpg");
    if (!image.hasAlphaChannel()) writer.setQuality(90);
    // An empty result costs only the disk copy; the load itself still succeeds.
    if (!writer.write(image)) return {};
    return out;
}
