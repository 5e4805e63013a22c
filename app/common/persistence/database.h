#pragma once

#include "common/persistence/database_config.h"
#include "common/persistence/database_worker.h"
#include "common/persistence/sql_connection.h"
#include "common/persistence/tables.h"
#include "platform/single_thread_executor.h"

#include <type_traits>

#include <qcoro/qcorotask.h>

// The application database: one SQLite connection on one worker thread. Every query
// is a job that runs there, in the order posted; the caller co_awaits its result on
// the UI thread. Jobs are plain functions `R(SqlConnection&)` that capture values
// only and never await: a transaction is one job, so no other caller's statement can
// run inside it. The file is placed right after construction; the schema is created
// or upgraded before the first job runs.
//
// DAO methods are plain functions that return the task of run()/transaction(), so a
// short-lived DAO can be dropped while its query is still running:
//
//   QCoro::Task<void> PlayerDao::addLastPosition(QString url, qint64 ms) {
//       return db_->run([url, ms](SqlConnection& c) {
//           PodcastEpisodeTableCompanion position;
//           position.positionMs = ms;
//           c.update(position, u"content_url = ?"_s, {url});
//       });
//   }
//
// Every query names its columns (Row::table().selectColumns(), or Row via
// SqlConnection::select): files upgraded from older versions hold some columns in
// another physical order than new files.
class Database {
public:
    static constexpr int schemaVersion = Migrator::schemaVersion;

    explicit Database(DatabaseConfig config);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    template <typename F, typename R = std::invoke_result_t<F&, SqlConnection&>>
    QCoro::Task<R> run(F job) {
        return executor_.run([job = std::move(job)](DatabaseWorker& worker) mutable -> R {
            try {
                return job(worker.connection());
            } catch (const DatabaseException& e) {
                worker.rethrowIfUnreadable(e);
                throw;
            }
        });
    }

    // run() inside BEGIN IMMEDIATE ... COMMIT; an exception rolls everything back.
    template <typename F, typename R = std::invoke_result_t<F&, SqlConnection&>>
    QCoro::Task<R> transaction(F job) {
        return run(
            [job = std::move(job)](SqlConnection& c) mutable -> R { return c.transaction(job); });
    }

    // One-statement shortcuts over run(); see SqlConnection for what each does.
    template <typename Row>
    QCoro::Task<QList<Row>> select(QString where = {}, SqlArgs args = {}, QString tail = {}) {
        return run([where = std::move(where), args = std::move(args), tail = std::move(tail)](
                       SqlConnection& c) { return c.select<Row>(where, args, tail); });
    }
    template <typename Companion>
    QCoro::Task<qint64> insert(Companion companion, InsertMode mode = InsertMode::insert) {
        return run([companion = std::move(companion), mode](SqlConnection& c) {
            return c.insert(companion, mode);
        });
    }
    template <typename Companion>
    QCoro::Task<int> update(Companion companion, QString where, SqlArgs args = {}) {
        return run([companion = std::move(companion), where = std::move(where),
                    args = std::move(args)](SqlConnection& c) {
            return c.update(companion, where, args);
        });
    }
    QCoro::Task<int> deleteWhere(const TableInfo& table, QString where = {}, SqlArgs args = {});
    // A custom statement with bound arguments; returns the changed row count.
    QCoro::Task<int> customStatement(QString sql, SqlArgs args = {});

    // Compacts the file (VACUUM, outside any transaction). Logs and never fails.
    QCoro::Task<void> reclaimDiskSpace();

    // Where the file was opened (after the move).
    QCoro::Task<QString> filePath();
    // For a file that cannot be read (UnreadableDatabaseException): closes it without
    // writing to it, renames it and its side files with a suffix, beside where they were,
    // and lets the next statement start a new, empty database there. Returns the new
    // name of the file that was set aside.
    QCoro::Task<QString> setAside();
    QThread* workerThread() const { return executor_.thread(); }

private:
    SingleThreadExecutor<DatabaseWorker> executor_;
};
