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
// short-lived DAO can be dropped while its query is still running.
class Database {
public:
    static constexpr int schemaVersion = Migrator::schemaVersion;

    explicit Database(DatabaseConfig config);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    template <typename F, typename R = std::invoke_result_t<F&, SqlConnection&>>
    QCoro::Task<R> run(F job) {
        return executor_.run(
            [job = std::move(job)](DatabaseWorker& worker) mutable -> R { return job(worker.connection()); });
    }

    // run() inside BEGIN IMMEDIATE ... COMMIT; an exception rolls everything back.
    template <typename F, typename R = std::invoke_result_t<F&, SqlConnection&>>
    QCoro::Task<R> transaction(F job) {
        return run([job = std::move(job)](SqlConnection& c) mutable -> R { return c.transaction(job); });
    }

    // Compacts the file (VACUUM, outside any transaction). Logs and never fails.
    QCoro::Task<void> reclaimDiskSpace();

    // Where the file was opened (after the move).
    QCoro::Task<QString> filePath();
    QThread* workerThread() const { return executor_.thread(); }

private:
    SingleThreadExecutor<DatabaseWorker> executor_;
};
