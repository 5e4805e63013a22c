#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class SqlConnection;

// The copies of network pictures kept on disk: one file per address, named by its hash, and
// an SQLite index of address, file, size and times. Lives on one worker thread; every call is
// blocking file work. Entries older than the stale period are dropped on lookup, and the
// least recently used ones go when the total passes the byte limit.
class ImageDiskCache {
public:
    struct Limits {
        qint64 maxBytes = 200LL * 1024 * 1024;
        qint64 stalePeriodSeconds = 30LL * 24 * 3600;
    };

    // Opens (creating it when needed) the cache in `folder`. A broken index is deleted and
    // started anew: it holds only copies. Throws ImageLoadException when the folder cannot
    // be used at all.
    explicit ImageDiskCache(QString folder, Limits limits);
    ImageDiskCache(QString folder) : ImageDiskCache(std::move(folder), Limits{}) {}
    ~ImageDiskCache();
    ImageDiskCache(const ImageDiskCache&) = delete;
    ImageDiskCache& operator=(const ImageDiskCache&) = delete;

    // The stored bytes of an address, or none. `nowSeconds` is wall time.
    std::optional<QByteArray> read(const QString& url, qint64 nowSeconds);
    void write(const QString& url, const QByteArray& bytes, qint64 nowSeconds);
    void remove(const QString& url);
    void clear();

    int entryCount();
    qint64 totalBytes();
    const QString& folder() const { return folder_; }

    // The file name of an address: its SHA-1 in hex, so no outside text reaches a path.
    static QString fileNameFor(const QString& url);

private:
    void open();
    void prune();

    QString folder_;
    Limits limits_;
    std::unique_ptr<SqlConnection> db_;
};
