#include "common/persistence/migrator.h"

#include "common/persistence/sql_connection.h"
#include "common/persistence/tables.h"
#include "platform/logger.h"

#include <QSet>

using namespace Qt::StringLiterals;

struct Migrator::Run {
    SqlConnection& connection;
    const Hooks& hooks;
    int step = 0;

    void exec(const QString& sql) {
        if (hooks.beforeStep) hooks.beforeStep(step);
        ++step;
        connection.exec(sql);
    }
};

namespace {
const QString kFillTrackNameKeys =
    u"UPDATE track_table SET name_folded = casefold(name), sort_key = natural_key(name)"
    " WHERE sort_key IS NULL"_s;
}  // namespace

void Migrator::fillTrackNameKeys(SqlConnection& connection) {
    connection.execute(kFillTrackNameKeys);
}

int Migrator::userVersion(SqlConnection& connection) {
    const auto v = connection.queryValue(u"PRAGMA user_version"_s);
    return v && std::holds_alternative<qint64>(*v) ? int(std::get<qint64>(*v)) : 0;
}

void Migrator::open(SqlConnection& connection, const Hooks& hooks) {
    // Cheap check first, so an up-to-date file takes no write lock.
    if (userVersion(connection) == schemaVersion) return;
    Run run{connection, hooks};
    connection.transaction([&](SqlConnection& c) {
        const int from = userVersion(c);  // again, under the lock
        if (from == schemaVersion) return;
        if (from == 0) {
            create(run);
        } else {
            if (from > schemaVersion)
                Logger::w(
                    u"Database written by a newer version (user_version %1), setting it to %2"_s
                        .arg(from)
                        .arg(schemaVersion),
                    u"Database"_s);
            upgrade(run, from);
        }
        run.exec(u"PRAGMA user_version = %1"_s.arg(schemaVersion));
    });
}

void Migrator::create(Run& run) {
    for (const TableInfo* table : DatabaseSchema::tables) run.exec(table->createSql());
    // IF NOT EXISTS: a file left between the index and the version write must open again.
    run.exec(DatabaseSchema::contentUrlIndex.createSql(true));
    run.exec(DatabaseSchema::trackOrderIndex.createSql(true));
    run.exec(DatabaseSchema::trackFoldedNameIndex.createSql(true));
}

void Migrator::upgrade(Run& run, int from) {
    if (from < 2) run.exec(DatabaseSchema::contentUrlIndex.createSql(true));
    if (from < 3) {
        run.exec(PodcastGenreTable::info.createSql());
        run.exec(PodcastGenreRelationTable::info.createSql());
    }
    if (from < 4) {
        run.exec(u"DROP TABLE IF EXISTS "_s + PodcastGenreRelationTable::info.name() + u';');
        run.exec(PodcastGenreRelationTable::info.createSql());
    }
    if (from < 5) {
        for (const ColumnInfo& column : StarredStationTable::info.columns)
            if (QLatin1StringView(column.sqlName) != "uuid"_L1)
                addColumnIfMissing(run, StarredStationTable::info, column);
    }
    if (from < 6)
        addColumnIfMissing(run, PodcastTable::info, *PodcastTable::info.column(u"subscribed"_s));
    if (from < 7) {
        // The titles' folded names and order keys, filled for the stored titles (and for rows
        // that a version without them wrote since).
        for (const char* column : {"name_folded", "sort_key"})
            addColumnIfMissing(run, TrackTable::info,
                               *TrackTable::info.column(QString::fromLatin1(column)));
        run.exec(DatabaseSchema::trackOrderIndex.createSql(true));
        run.exec(DatabaseSchema::trackFoldedNameIndex.createSql(true));
        run.exec(kFillTrackNameKeys);
    }
}

void Migrator::addColumnIfMissing(Run& run, const TableInfo& table, const ColumnInfo& column) {
    QSet<QString> names;
    run.connection.query(u"PRAGMA table_info(%1)"_s.arg(table.quotedName()), {},
                         [&](SqlStatement& row) { names.insert(row.text(1)); });
    if (names.contains(column.name())) return;
    run.exec(u"ALTER TABLE "_s + table.quotedName() + u" ADD COLUMN "_s + column.definitionSql() +
             u';');
}
