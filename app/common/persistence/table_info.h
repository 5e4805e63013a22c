#pragma once

#include "common/persistence/sql_value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <utility>
#include <vector>

enum class ColumnKind { text, integer, real, blob, boolean, dateTime };

// One column as the schema declares it. Strings are static ASCII.
struct ColumnInfo {
    const char* sqlName;
    const char* camelName;
    ColumnKind kind;
    bool nullable;
    const char* defaultSql;  // nullptr: no default
    const char* constraint;  // nullptr: none; e.g. "REFERENCES album_table (id)"
    bool autoIncrement;

    QString name() const { return QString::fromLatin1(sqlName); }
    QString camel() const { return QString::fromLatin1(camelName); }
    // The column definition of the creation text, also used to add the column later.
    QString definitionSql() const;
    // NOT NULL without a default or auto-increment: an insert must give it.
    bool requiredOnInsert() const { return !nullable && !defaultSql && !autoIncrement; }
};

// The given columns of a companion, in column order (then `rowid`).
struct ColumnValue {
    QString column;
    SqlValue value;
    int index = -1;  // position in TableInfo::columns; -1 for `rowid`
};
using ColumnValues = QList<ColumnValue>;

struct ColumnError {
    QString camelName;
    QString reason;
};

// One table of the schema: names, columns, key, creation text and the checks.
struct TableInfo {
    const char* sqlName;
    const char* className;  // "AlbumTable"
    std::span<const ColumnInfo> columns;
    std::span<const int> keyColumns;  // indexes into columns
    bool hasRowidField;               // companion carries `rowid`

    QString name() const { return QString::fromLatin1(sqlName); }
    QString quotedName() const;
    const ColumnInfo* column(const QString& sqlName) const;
    QStringList keyColumnNames() const;
    bool hasAutoIncrement() const;

    // CREATE TABLE IF NOT EXISTS "t" (...);
    QString createSql() const;
    // "alias"."c1", "alias"."c2", ... in declared order (alias defaults to the table).
    QString selectColumns(const QString& alias = {}) const;

    // The checks every insert (isInserting) and update runs before it is sent.
    QList<ColumnError> validateIntegrity(const ColumnValues& values, bool isInserting) const;
};

struct IndexInfo {
    const char* name;
    const char* table;
    const char* column;
    QString createSql(bool ifNotExists) const;
};

// "Sorry, <companion> cannot be used for that because: \n• col: reason\n..."
QString invalidDataMessage(const QString& companionText, const QList<ColumnError>& errors);

// Text forms of field values, shared by the generated records.
QString fieldText(const QString& v);
QString fieldText(qint64 v);
QString fieldText(double v);
QString fieldText(bool v);
QString fieldText(const QByteArray& v);
QString fieldText(const QDateTime& v);
template <typename T>
QString fieldText(const std::optional<T>& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}
