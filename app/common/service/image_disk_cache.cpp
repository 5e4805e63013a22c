#include "common/service/image_disk_cache.h"

#include "common/logging/logger.h"
#include "common/service/image_load_exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

const QString kTag = u"ImageDiskCache"_s;

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw ImageLoadException(std::string("image index: ") + sqlite3_errmsg(db));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int i, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 value) { sqlite3_bind_int64(stmt_, i, value); }
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw ImageLoadException(std::string("image index: ") +
                                 sqlite3_errmsg(sqlite3_db_handle(stmt_)));
    }
    QString text(int col) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col)),
                                 sqlite3_column_bytes(stmt_, col));
    }
    qint64 int64(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

ImageDiskCache::ImageDiskCache(QString folder, Limits limits)
    : folder_(std::move(folder)), limits_(limits) {
    if (!QDir().mkpath(folder_)) {
        throw ImageLoadException("cannot create the image cache folder " + folder_.toStdString());
    }
    try {
        open();
    } catch (const std::exception& e) {
        // The index holds only copies: start it anew rather than run without a disk cache.
        Logger::w(u"Resetting the image cache index: "_s + QString::fromUtf8(e.what()), kTag);
        closeDb();
        QFile::remove(QDir(folder_).filePath(u"index.sqlite"_s));
        QFile::remove(QDir(folder_).filePath(u"index.sqlite-wal"_s));
        QFile::remove(QDir(folder_).filePath(u"index.sqlite-shm"_s));
        open();
    }
}

ImageDiskCache::~ImageDiskCache() { closeDb(); }

void ImageDiskCache::open() {
    const QByteArray path = QDir(folder_).filePath(u"index.sqlite"_s).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        throw ImageLoadException(std::string("image index: ") +
                                 (db_ ? sqlite3_errmsg(db_) : "cannot open"));
    }
    sqlite3_busy_timeout(db_, 2000);
    exec("PRAGMA journal_mode=WAL");
    exec("CREATE TABLE IF NOT EXISTS images ("
         " url TEXT PRIMARY KEY NOT NULL,"
         " file TEXT NOT NULL,"
         " bytes INTEGER NOT NULL,"
         " stored_at INTEGER NOT NULL,"
         " used_at INTEGER NOT NULL)");
    exec("CREATE INDEX IF NOT EXISTS images_used_at ON images(used_at)");
    // Proves that the file is a usable database.
    Statement check(db_, "SELECT count(*) FROM images");
    check.step();
}

void ImageDiskCache::closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void ImageDiskCache::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "unknown error";
        sqlite3_free(error);
        throw ImageLoadException("image index: " + text);
    }
}

QString ImageDiskCache::fileNameFor(const QString& url) {
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QByteArray> ImageDiskCache::read(const QString& url, qint64 nowSeconds) {
    QString file;
    qint64 storedAt = 0;
    {
        Statement q(db_, "SELECT file, stored_at FROM images WHERE url = ?1");
        q.bind(1, url);
        if (!q.step()) return std::nullopt;
        file = q.text(0);
        storedAt = q.int64(1);
    }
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
    Statement touch(db_, "UPDATE images SET used_at = ?2 WHERE url = ?1");
    touch.bind(1, url);
    touch.bind(2, nowSeconds);
    touch.step();
    return bytes;
}

void ImageDiskCache::write(const QString& url, const QByteArray& bytes, qint64 nowSeconds) {
    const QString file = fileNameFor(url);
    QSaveFile out(QDir(folder_).filePath(file));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        // A full disk or a read-only folder only costs the copy.
        Logger::w(u"Cannot store image copy: "_s + out.errorString(), kTag);
        return;
    }
    Statement q(db_,
                "INSERT INTO images(url, file, bytes, stored_at, used_at) VALUES (?1, ?2, ?3, ?4, ?4)"
                " ON CONFLICT(url) DO UPDATE SET file = ?2, bytes = ?3, stored_at = ?4, used_at = ?4");
    q.bind(1, url);
    q.bind(2, file);
    q.bind(3, qint64(bytes.size()));
    q.bind(4, nowSeconds);
    q.step();
    prune();
}

void ImageDiskCache::remove(const QString& url) {
    Statement q(db_, "DELETE FROM images WHERE url = ?1 RETURNING file");
    q.bind(1, url);
    while (q.step()) QFile::remove(QDir(folder_).filePath(q.text(0)));
}

void ImageDiskCache::clear() {
    QStringList files;
    {
        Statement q(db_, "SELECT file FROM images");
        while (q.step()) files << q.text(0);
    }
    exec("DELETE FROM images");
    for (const QString& f : files) QFile::remove(QDir(folder_).filePath(f));
}

int ImageDiskCache::entryCount() {
    Statement q(db_, "SELECT count(*) FROM images");
    q.step();
    return int(q.int64(0));
}

qint64 ImageDiskCache::totalBytes() {
    Statement q(db_, "SELECT coalesce(sum(bytes), 0) FROM images");
    q.step();
    return q.int64(0);
}

void ImageDiskCache::prune() {
    qint64 total = totalBytes();
    if (total <= limits_.maxBytes) return;
    QList<std::pair<QString, qint64>> victims;
    {
        Statement q(db_, "SELECT url, bytes FROM images ORDER BY used_at ASC, stored_at ASC");
        while (total > limits_.maxBytes && q.step()) {
            victims.append({q.text(0), q.int64(1)});
            total -= q.int64(1);
        }
    }
    for (const auto& [url, bytes] : victims) remove(url);
}
