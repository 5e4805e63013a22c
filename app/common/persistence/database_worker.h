#pragma once

#include "common/persistence/database_config.h"
#include "common/persistence/sql_connection.h"

#include <exception>
#include <memory>

// Lives on the database thread and owns the connection. The file is placed once;
// opening and migrating are retried by the next job until they succeed, so a failed
// upgrade fails only the statement that triggered it.
class DatabaseWorker {
public:
    explicit DatabaseWorker(DatabaseConfig config);

    // Places the file (the move of an old one). A failure here is kept and fails
    // every later job.
    void prepare();
    // The open, migrated connection. Throws DatabaseException.
    SqlConnection& connection();
    QString filePath();
    // Throws UnreadableDatabaseException naming the file when `e` says it cannot be read.
    void rethrowIfUnreadable(const DatabaseException& e);
    // See Database::setAside.
    QString setAside();

private:
    DatabaseConfig config_;
    bool prepared_ = false;
    std::exception_ptr prepareError_;
    QString path_;
    std::unique_ptr<SqlConnection> connection_;
};
