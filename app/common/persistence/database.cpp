/*
 * Runs database work as jobs on one worker thread and returns tasks for the results. Statements go
 * through run(), which opens the connection on demand; placing the file and setting it aside call
 * the worker directly.
 */
#include "common/persistence/database.h"

#include "platform/logger.h"

using namespace Qt::StringLiterals;

Database::Database(DatabaseConfig config)
    : executor_([config = std::move(config)]() { return std::make_unique<DatabaseWorker>(config); },
                u"Database"_s) {
    // Place the file right away; a failure is kept for the first statement.
    executor_.post([](DatabaseWorker& worker) {
        try {
            worker.prepare();
        } catch (...) {
        }
    });
}

Database::~Database() = default;

QCoro::Task<void> Database::reclaimDiskSpace() {
    const QString tag = u"Database"_s;
    Logger::i(u"Reclaiming disk space..."_s, tag);
    try {
        // SQLite refuses VACUUM inside a transaction, so this uses run() and not transaction().
        co_await run([](SqlConnection& c) { c.exec(u"VACUUM;"_s); });
        Logger::i(u"Database defragmented and shrunk successfully."_s, tag);
    } catch (const std::exception& e) {
        Logger::e(u"Failed to vacuum database: "_s + QString::fromUtf8(e.what()), tag);
    }
}

QCoro::Task<int> Database::deleteWhere(const TableInfo& table, QString where, SqlArgs args) {
    // The table is captured by address and must outlive the job; the text and arguments move into
    // it.
    return run([table = &table, where = std::move(where), args = std::move(args)](
                   SqlConnection& c) { return c.deleteWhere(*table, where, args); });
}

QCoro::Task<int> Database::customStatement(QString sql, SqlArgs args) {
    return run([sql = std::move(sql), args = std::move(args)](SqlConnection& c) {
        return c.execute(sql, args);
    });
}

QCoro::Task<QString> Database::filePath() {
    return executor_.run([](DatabaseWorker& worker) { return worker.filePath(); });
}

QCoro::Task<QString> Database::setAside() {
    // Bypasses run(), whose connection() call would first try to open the file that cannot be
    // read.
    return executor_.run([](DatabaseWorker& worker) { return worker.setAside(); });
}
