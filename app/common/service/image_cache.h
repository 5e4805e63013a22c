#pragma once

#include "common/service/image_disk_cache.h"
#include "common/service/image_memory_cache.h"
#include "common/service/image_pixel_size.h"
#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/single_thread_executor.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class CoverSource;
// What a decoding worker hands back.
struct Decoded;

// The cache of network pictures and library covers; the registry holds the process's one.
// It fetches each address once however many views ask for it at the same time, bounds every
// request by a connection and a total time-out, decodes on a worker at the size asked for
// (with limits against picture bombs), keeps decoded pictures in memory within a byte and a
// count limit and keeps a copy of at most 1024 by 1024 in the cache folder. Only http and
// https addresses are loaded. Addresses that fail are recorded in FailedImageUrls. UI thread
// only.
class ImageCache : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString diskFolder;  // empty: the host's image-cache folder, else <cache folder>/images
        Millis connectTimeout{10'000};
        Millis requestTimeout{30'000};
        qint64 memoryBytes = 40LL * 1024 * 1024;
        int memoryCount = 100;
        ImageDiskCache::Limits diskLimits{};
        qint64 maxDownloadBytes = 50LL * 1024 * 1024;
        // Pictures with more pixels than this are refused before they are decoded.
        qint64 maxSourcePixels = 64LL * 1024 * 1024;
        int allocationLimitMiB = 256;
    };

    // `covers`: where album covers come from; without it local covers fail.
    explicit ImageCache(Options options, std::shared_ptr<CoverSource> covers = nullptr,
                        QObject* parent = nullptr);
    ImageCache() : ImageCache(Options{}) {}
    ~ImageCache() override;

    // Whether `url` may be loaded at all: an http or https address with a host.
    static bool isLoadableAddress(const QString& url);

    // The picture of `url` decoded for `size`, from memory, disk or network. Fails with
    // ImageLoadException; a failure of a loadable address is recorded in FailedImageUrls
    // once per failed attempt, however many views waited for it.
    Future<QImage> load(const QString& url, const ImagePixelSize& size);
    // The picture when it is in memory now.
    std::optional<QImage> cached(const QString& url, const ImagePixelSize& size);

    // The library cover of an album decoded for `size`, kept in the same memory cache. Fails
    // with ImageLoadException when the album has none or no cover source was given.
    Future<QImage> loadLocalCover(qint64 albumId, const ImagePixelSize& size);
    std::optional<QImage> cachedLocalCover(qint64 albumId, const ImagePixelSize& size);

    // Empties the memory cache; pictures already handed out stay valid where they are used.
    void clearMemory();
    // Empties the disk cache too; returns when done.
    QCoro::Task<void> clearAll();

    const ImageMemoryCache& memory() const { return memory_; }
    const QString& diskFolder() const { return options_.diskFolder; }
    // For tests and benchmarks: network requests started since creation.
    int networkRequestsStarted() const { return networkRequests_; }
    QCoro::Task<int> diskEntryCount();

    // Decodes `bytes` for `size` within the limits; blocking, for workers. Throws
    // ImageLoadException.
    static QImage decode(const QByteArray& bytes, const ImagePixelSize& size, qint64 maxPixels,
                         int allocationLimitMiB);
    // The bytes kept on disk: the original when it is at most 1024 on both sides, else a
    // scaled copy. Blocking, for workers.
    static QByteArray diskCopy(const QByteArray& bytes, qint64 maxPixels, int allocationLimitMiB);

private:
    // Drops the shared load of `key` when a load task ends, however it ends.
    struct ForgetLoading {
        QPointer<ImageCache> self;
        QString key;
        ~ForgetLoading() {
            if (self) self->loading_.remove(key);
        }
    };
    static QString keyFor(const QString& url, const ImagePixelSize& size);
    QCoro::Task<QImage> loadTask(QString url, ImagePixelSize size);
    QCoro::Task<QImage> loadCoverTask(qint64 albumId, ImagePixelSize size,
                                      std::shared_ptr<CoverSource> source);
    Future<QByteArray> fetch(const QString& url);
    QCoro::Task<QByteArray> fetchTask(QString url);
    Future<struct Decoded> decodeJob(QByteArray bytes, ImagePixelSize size, bool withDiskCopy);
    Future<std::optional<QByteArray>> readDisk(QString url);
    void storeDisk(QString url, QByteArray copy);
    void removeDisk(QString url);
    SingleThreadExecutor<ImageDiskCache>& disk();

    Options options_;
    QNetworkAccessManager* network_ = nullptr;
    ImageMemoryCache memory_;
    std::unique_ptr<SingleThreadExecutor<ImageDiskCache>> disk_;
    QHash<QString, Future<QImage>> loading_;       // by address and size
    QHash<QString, Future<QByteArray>> fetching_;  // by address
    int networkRequests_ = 0;
    std::shared_ptr<CoverSource> covers_;
};
