/*
 * Gives the persistence tests throwaway folders, raw file access and a way to read back a
 * database's schema, version and row counts. A test makes a TempDirs, hands its config() to a
 * Database, and looks at the result either on the connection passed to its callback or by opening
 * dbPath() anew through the path overloads. The folder is removed together with the TempDirs, so
 * declare that before the database that uses it.
 */
#pragma once

#include "common/persistence/database.h"
#include "common/persistence/sql_connection.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// One schema object as SQLite stores it.
struct SchemaObject {
    QString type;
    QString name;
    QString sql;
    friend bool operator==(const SchemaObject&, const SchemaObject&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints readable SQL
// instead of raw bytes.
inline void PrintTo(const SchemaObject& o, std::ostream* os) {
    *os << o.type.toStdString() << " " << o.name.toStdString() << ": " << o.sql.toStdString();
}

// Our own schema objects (no sqlite_sequence, no automatic indexes), in creation order.
inline std::vector<SchemaObject> schemaDump(SqlConnection& c) {
    std::vector<SchemaObject> objects;
    c.query(
        u"SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"_s,
        {}, [&](SqlStatement& r) {
            objects.push_back({r.text(0), r.text(1), r.text(2)});
        });
    return objects;
}

inline std::vector<SchemaObject> schemaDump(const QString& path) {
    SqlConnection c(path);
    return schemaDump(c);
}

inline int userVersionOf(const QString& path) {
    SqlConnection c(path);
    return Migrator::userVersion(c);
}

inline qint64 countRows(SqlConnection& c, const QString& table) {
    // COUNT(*) gives one row even for an empty table, so the dereference holds. A table name
    // cannot be a bound parameter, hence the concatenation.
    return std::get<qint64>(*c.queryValue(u"SELECT COUNT(*) FROM \""_s + table + u'"'));
}

// A temporary folder with support/ and documents/ sub-folders.
struct TempDirs {
    QTemporaryDir root;
    QString support() const { return root.filePath(u"support"_s); }
    QString documents() const { return root.filePath(u"documents"_s); }
    QString dbPath() const { return QDir(support()).filePath(u"org.brimwell.Tavelune.sqlite"_s); }
    DatabaseConfig config() const {
        DatabaseConfig c;
        c.supportDir = support();
        c.documentsDir = documents();
        return c;
    }
};

// A missing file and an empty one both give an empty array.
inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT_TRUE returns from this helper only; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
