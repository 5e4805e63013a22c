/*
 * Stores picture files in one folder beside an SQLite index of their addresses, sizes and times.
 * File and row are handled as a pair: write() adds the row only once the file is committed, and
 * read() drops a row whose file cannot be opened. Each successful write() ends in prune(), which
 * brings the sum of the indexed sizes back within the limit. Nothing here locks, so calls must
 * come one at a time.
 */
#include "common/service/image_disk_cache.h"

#include "common/persistence/sql_connection.h"
#include "common/service/image_load_exception.h"
#include "platform/logger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

const QString kImageDiskCacheTag = u"ImageDiskCache"_s;

}  // namespace

ImageDiskCache::ImageDiskCache(QString folder, Limits limits)
    : folder_(std::move(folder)), limits_(limits) {
    // Outside the try block, because a fresh index would not help when the folder itself cannot be
    // made.
    if (!QDir().mkpath(folder_)) {
        throw ImageLoadException("cannot create the image cache folder " + folder_.toStdString());
    }
    try {
        open();
    } catch (const std::exception& e) {
        // The index holds only copies: start it anew rather than run without a disk cache.
        Logger::w(u"Resetting the image cache index: "_s + QString::fromUtf8(e.what()),
                  kImageDiskCacheTag);
        // The connection must be closed before its files are deleted. The -wal and -shm files go
        // too, or the new database would meet the old one's log.
        db_.reset();
        QFile::remove(QDir(folder_).filePath(u"index.sqlite"_s));
        QFile::remove(QDir(folder_).filePath(u"index.sqlite-wal"_s));
        QFile::remove(QDir(folder_).filePath(u"index.sqlite-shm"_s));
        // A second failure leaves the constructor as an exception.
        open();
    }
}

ImageDiskCache::~ImageDiskCache() = default;

void ImageDiskCache::open() {
    db_ = std::make_unique<SqlConnection>(QDir(folder_).filePath(u"index.sqlite"_s));
    db_->exec(u"PRAGMA busy_timeout = 2000"_s);
    db_->exec(u"PRAGMA journal_mode = WAL"_s);
    db_->exec(
        u"CREATE TABLE IF NOT EXISTS images ("
        " url TEXT PRIMARY KEY NOT NULL,"
        " file TEXT NOT NULL,"
        " bytes INTEGER NOT NULL,"
        " stored_at INTEGER NOT NULL,"
        " used_at INTEGER NOT NULL)"_s);
    // Serves the ordering by used_at in prune().
    db_->exec(u"CREATE INDEX IF NOT EXISTS images_used_at ON images(used_at)"_s);
    // Proves that the file is a usable database.
    (void)db_->queryValue(u"SELECT count(*) FROM images"_s);
}

// The name depends only on the address, so storing an address again replaces its file.
QString ImageDiskCache::fileNameFor(const QString& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QByteArray> ImageDiskCache::read(const QString& url, qint64 nowSeconds) {
    std::optional<std::pair<QString, qint64>> entry;
    db_->query(u"SELECT file, stored_at FROM images WHERE url = ?1"_s, {url},
               [&](SqlStatement& row) { entry.emplace(row.text(0), row.integer(1)); });
    if (!entry) return std::nullopt;
    const auto& [file, storedAt] = *entry;
    // Age counts from storing, not from last use. With the default of 2592000 seconds, an entry of
    // exactly that age is still served and one a second older is dropped.
    if (nowSeconds - storedAt > limits_.stalePeriodSeconds) {
        remove(url);
        return std::nullopt;
    }
    QFile f(QDir(folder_).filePath(file));
    if (!f.open(QIODevice::ReadOnly)) {
        remove(url);
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    // Only used_at moves: reading protects an entry from prune() but does not make it fresher.
    db_->execute(u"UPDATE images SET used_at = ?2 WHERE url = ?1"_s, {url, nowSeconds});
    return bytes;
}

void ImageDiskCache::write(const QString& url, const QByteArray& bytes, qint64 nowSeconds) {
    const QString file = fileNameFor(url);
    // QSaveFile writes to a temporary file and renames it on commit(), so a failed write leaves
    // the earlier copy and its row intact.
    QSaveFile out(QDir(folder_).filePath(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        // A full disk or a read-only folder only costs the copy.
        Logger::w(u"Cannot store image copy: "_s + out.errorString(), kImageDiskCacheTag);
        return;
    }
    // Storing an address again restarts both times through ?4.
    db_->execute(
        u"INSERT INTO images(url, file, bytes, stored_at, used_at) VALUES (?1, ?2, ?3, ?4, ?4)"
        " ON CONFLICT(url) DO UPDATE SET file = ?2, bytes = ?3, stored_at = ?4, used_at = ?4"_s,
        {url, file, qint64(bytes.size()), nowSeconds});
    prune();
}

void ImageDiskCache::remove(const QString& url) {
    // RETURNING hands over the file name in the same statement; for an unknown address the
    // callback does not run and nothing happens.
    db_->query(u"DELETE FROM images WHERE url = ?1 RETURNING file"_s, {url},
               [&](SqlStatement& row) { QFile::remove(QDir(folder_).filePath(row.text(0))); });
}

void ImageDiskCache::clear() {
    // The names must be collected before the rows that hold them are deleted.
    QStringList files;
    db_->query(u"SELECT file FROM images"_s, {}, [&](SqlStatement& row) { files << row.text(0); });
    db_->execute(u"DELETE FROM images"_s);
    for (const QString& f : files) QFile::remove(QDir(folder_).filePath(f));
}

int ImageDiskCache::entryCount() {
    const auto count = db_->queryValue(u"SELECT count(*) FROM images"_s);
    return count ? int(std::get<qint64>(*count)) : 0;
}

qint64 ImageDiskCache::totalBytes() {
    // sum() over no rows is NULL; coalesce makes it 0, so std::get finds an integer.
    const auto total = db_->queryValue(u"SELECT coalesce(sum(bytes), 0) FROM images"_s);
    return total ? std::get<qint64>(*total) : 0;
}

void ImageDiskCache::prune() {
    qint64 total = totalBytes();
    if (total <= limits_.maxBytes) return;
    // Least recently used first, until the rest fits.
    QList<QString> victims;
    db_->query(u"SELECT url, bytes FROM images ORDER BY used_at ASC, stored_at ASC"_s, {},
               [&](SqlStatement& row) {
                   // With a limit of 200, a total of 210 and sizes 6, 5 and 20 from the oldest on,
                   // the total falls to 204, then 199, and the third entry stays.
                   if (total <= limits_.maxBytes) return;
                   victims.append(row.text(0));
                   total -= row.integer(1);
               });
    // Deleted only after the query has ended, so the table does not change while it is being read.
    for (const QString& url : victims) remove(url);
}
