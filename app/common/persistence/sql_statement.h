#pragma once

#include "common/persistence/sql_value.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement of a SqlConnection, used on the database thread only. Bind
// with bind()/bindAll(), then step() through the rows and read columns by position.
// The reader functions convert by column kind: booleans read any non-zero value as
// true, date-times read whole seconds as a local date-time.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, sqlite3_stmt* stmt, QString sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    const QString& sql() const { return sql_; }

    // Clears the bindings and rewinds, ready for the next use.
    void reset();
    void bind(int index, const SqlValue& value);  // index from 1, like SQLite
    void bindAll(const SqlArgs& args);
    // true: a row is ready; false: done. Throws DatabaseException on an error.
    bool step();
    // Runs to the end; returns the number of rows changed.
    int execute();

    int columnCount() const;
    // The value with SQLite's own storage class.
    SqlValue value(int column) const;
    bool isNull(int column) const;
    enum class Type { null, integer, real, text, blob };
    Type type(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The text's UTF-8 bytes, valid until the next step or reset.
    QByteArrayView utf8(int column) const;
    QByteArray blob(int column) const;
    bool boolean(int column) const { return integer(column) != 0; }
    QDateTime dateTime(int column) const { return QDateTime::fromSecsSinceEpoch(integer(column)); }

    std::optional<qint64> optionalInteger(int c) const {
        return isNull(c) ? std::nullopt : std::optional(integer(c));
    }
    std::optional<double> optionalReal(int c) const {
        return isNull(c) ? std::nullopt : std::optional(real(c));
    }
    std::optional<QString> optionalText(int c) const {
        return isNull(c) ? std::nullopt : std::optional(text(c));
    }
    std::optional<QByteArray> optionalBlob(int c) const {
        return isNull(c) ? std::nullopt : std::optional(blob(c));
    }
    std::optional<bool> optionalBoolean(int c) const {
        return isNull(c) ? std::nullopt : std::optional(boolean(c));
    }
    std::optional<QDateTime> optionalDateTime(int c) const {
        return isNull(c) ? std::nullopt : std::optional(dateTime(c));
    }

    // For a NOT NULL column: throws when a file edited elsewhere holds NULL there.
    void requireNotNull(int column, const char* table, const char* name) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    QString sql_;
};
