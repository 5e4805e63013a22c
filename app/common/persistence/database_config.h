#pragma once

#include "common/persistence/file_ops.h"
#include "common/persistence/migrator.h"
#include "common/persistence/sql_connection.h"

#include <QString>

#include <memory>

// Where and how the database opens. DatabaseModule fills it from the standard
// directories; tests point it into a temporary folder.
struct DatabaseConfig {
    QString supportDir;
    QString documentsDir;  // empty: the platform gave none
    QString fileName = QStringLiteral("org.brimwell.Tavelune.sqlite");
    std::shared_ptr<FileOps> fileOps = std::make_shared<FileOps>();
    Migrator::Hooks hooks;
    int busyTimeoutMs = 5000;
    // Watches every statement the database thread runs (diagnostics; empty: none).
    SqlConnection::StatementObserver statementObserver;
};
