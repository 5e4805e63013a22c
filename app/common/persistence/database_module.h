#pragma once

#include "common/persistence/database_config.h"

#include <QString>

#include <memory>

class Database;

// Builds the one Database of the process and places its file: in the
// application-support folder, moving a file left in the documents folder by older
// versions there once.
class DatabaseModule {
public:
    // The registry's builder for Database (a lazy singleton).
    static std::shared_ptr<Database> database();
    static DatabaseConfig standardConfig();

    // Runs on the database thread before the file is opened. Returns the folder to
    // open the file in: the support folder, or, while an old file cannot be moved
    // safely, the old folder (so no data is left behind an empty new file).
    // Throws DatabaseException when the support folder cannot be created.
    static QString resolveDirectory(const DatabaseConfig& config);

    // The three files of one database, moved together.
    static const QStringList& fileSuffixes();
};
