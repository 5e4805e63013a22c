#pragma once

#include <functional>

class SqlConnection;
struct TableInfo;
struct ColumnInfo;

// Brings a file to the current schema version: creates the schema in a new file,
// runs the upgrade steps of an older one. Each opening runs in one transaction that
// also writes the version, so an interruption leaves the file as it was.
class Migrator {
public:
    static constexpr int schemaVersion = 8;

    struct Hooks {
        // Called before each schema statement with its running number (from 0);
        // tests throw or end the process here to simulate an interruption.
        std::function<void(int step)> beforeStep;
    };

    static void open(SqlConnection& connection, const Hooks& hooks = {});
    static int userVersion(SqlConnection& connection);
    // Fills the titles' folded names and order keys where the order key is NULL: rows just
    // written or renamed, and rows a version without these columns wrote. The database's own
    // functions make them, so that a stored name folds as the search's text does.
    static void fillTrackNameKeys(SqlConnection& connection);

private:
    struct Run;
    static void create(Run& run);
    static void upgrade(Run& run, int from);
    static void addColumnIfMissing(Run& run, const TableInfo& table, const ColumnInfo& column);
    static void decodeStoredPodcastTexts(SqlConnection& connection);
};
