#include "common/persistence/database_worker.h"

#include "common/persistence/database_module.h"

#include <QDateTime>
#include <QDir>

#include <mutex>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// How much of the file reads may map (the library of 50,000 titles with its covers is some
// 120 MiB).
constexpr qint64 kMappedBytes = qint64(256) << 20;

// SQLite's folder for temporary files: set once per process, before any connection
// of ours opens, and never changed while one is open.
void setTemporaryDirectory() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString dir = QDir::tempPath();
        if (dir.isEmpty()) return;
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(dir).constData());
    });
}

}  // namespace

DatabaseWorker::DatabaseWorker(DatabaseConfig config) : config_(std::move(config)) {}

void DatabaseWorker::prepare() {
    if (prepared_) {
        if (prepareError_) std::rethrow_exception(prepareError_);
        return;
    }
    prepared_ = true;
    try {
        setTemporaryDirectory();
        path_ = QDir(DatabaseModule::resolveDirectory(config_)).filePath(config_.fileName);
    } catch (...) {
        prepareError_ = std::current_exception();
        throw;
    }
}

QString DatabaseWorker::filePath() {
    prepare();
    return path_;
}

SqlConnection& DatabaseWorker::connection() {
    prepare();
    if (connection_) return *connection_;
    auto connection = std::make_unique<SqlConnection>(path_, config_.statementObserver);
    // References stay unenforced, as the schema expects; WAL keeps readers and the
    // writer apart on disk.
    connection->exec(u"PRAGMA foreign_keys = OFF"_s);
    connection->exec(u"PRAGMA busy_timeout = %1"_s.arg(config_.busyTimeoutMs));
    connection->exec(u"PRAGMA journal_mode = WAL"_s);
    // Reads map the file instead of a system call per page: a grid's covers (some 20 KiB each,
    // five overflow pages) are read three times as fast. Only this connection, on a file the
    // application owns, reads it: what sets the file aside closes the connection first.
    connection->exec(u"PRAGMA mmap_size = %1"_s.arg(kMappedBytes));
    Migrator::open(*connection, config_.hooks);
    connection_ = std::move(connection);
    return *connection_;
}

void DatabaseWorker::rethrowIfUnreadable(const DatabaseException& e) {
    if (!e.isUnreadableFile() || dynamic_cast<const UnreadableDatabaseException*>(&e)) return;
    throw UnreadableDatabaseException(path_, e.message(), e.code());
}

QString DatabaseWorker::setAside() {
    prepare();
    if (connection_) {
        // Closing a connection in WAL mode would write the log into the file first.
        connection_->keepFileOnClose();
        connection_.reset();
    }
    FileOps& fs = *config_.fileOps;
    const QString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = path_ + u".unreadable-"_s + stamp;
    for (int n = 2; fs.exists(aside); ++n) aside = path_ + u".unreadable-%1-%2"_s.arg(stamp).arg(n);
    // Side files first and the main file last, each keeping its suffix, so that the set
    // stays together and a log never lands beside the new file.
    const QStringList& suffixes = DatabaseModule::fileSuffixes();
    for (int i = suffixes.size() - 1; i >= 0; --i) {
        if (fs.exists(path_ + suffixes[i])) fs.rename(path_ + suffixes[i], aside + suffixes[i]);
    }
    return aside;
}
