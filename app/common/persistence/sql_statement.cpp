/*
 * Wraps one prepared SQLite statement: values are bound by position, step() moves from row to row,
 * and the readers convert the current row's columns. The object owns the statement and finalizes
 * it, but only borrows the connection, which it needs for error messages and change counts. A
 * statement is reset before it is bound again, because SQLite refuses to bind one that is still
 * running.
 */
#include "common/persistence/sql_statement.h"

#include "common/persistence/database_exception.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

SqlStatement::SqlStatement(sqlite3* db, sqlite3_stmt* stmt, QString sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)) {}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(stmt_);
}

// sqlite3_reset() alone keeps the bindings, so an unbound parameter would silently reuse its last
// value. Its result is ignored because it only repeats the error of the last step.
void SqlStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqlStatement::bind(int index, const SqlValue& value) {
    int rc = SQLITE_OK;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                rc = sqlite3_bind_null(stmt_, index);
            } else if constexpr (std::is_same_v<V, qint64>) {
                rc = sqlite3_bind_int64(stmt_, index, v);
            } else if constexpr (std::is_same_v<V, double>) {
                rc = sqlite3_bind_double(stmt_, index, v);
            } else if constexpr (std::is_same_v<V, QString>) {
                // The UTF-8 bytes are a local, so SQLITE_TRANSIENT is needed to make SQLite copy
                // them.
                const QByteArray utf8 = v.toUtf8();
                rc =
                    sqlite3_bind_text64(stmt_, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                        SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                // A null pointer would bind NULL; an empty array is a zero-length blob.
                if (v.isEmpty())
                    rc = sqlite3_bind_zeroblob(stmt_, index, 0);
                else
                    rc = sqlite3_bind_blob64(stmt_, index, v.constData(), sqlite3_uint64(v.size()),
                                             SQLITE_TRANSIENT);
            }
        },
        value);
    if (rc != SQLITE_OK)
        throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(db_)),
                                sqlite3_extended_errcode(db_));
}

// SQLite treats an unbound parameter as NULL without complaint, so a short list would give wrong
// results and no error. Hence the exact count: "a = ? AND b = ?" takes two arguments.
void SqlStatement::bindAll(const SqlArgs& args) {
    if (args.size() != sqlite3_bind_parameter_count(stmt_))
        throw DatabaseException(u"Statement expects %1 parameters but got %2: %3"_s
                                    .arg(sqlite3_bind_parameter_count(stmt_))
                                    .arg(args.size())
                                    .arg(sql_));
    for (int i = 0; i < args.size(); ++i) bind(i + 1, args[i]);
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message and code are read before the reset, which is itself a call on the same
    // connection. The reset leaves a failed statement ready for reuse.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    const int code = sqlite3_extended_errcode(db_);
    sqlite3_reset(stmt_);
    throw DatabaseException(message, code);
}

// Rows are stepped over and dropped. The count is that of the connection's latest INSERT, UPDATE
// or DELETE, so it says nothing about other statements.
int SqlStatement::execute() {
    while (step()) {
    }
    return sqlite3_changes(db_);
}

int SqlStatement::columnCount() const {
    return sqlite3_column_count(stmt_);
}
// Follows the storage class of this row's value, not the column's declared type, so one column can
// give different alternatives in different rows.
SqlValue SqlStatement::value(int c) const {
    switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER:
            return integer(c);
        case SQLITE_FLOAT:
            return real(c);
        case SQLITE_TEXT:
            return text(c);
        case SQLITE_BLOB:
            return blob(c);
        default:
            return std::monostate{};
    }
}

// Ask before reading the column in another form: after a conversion SQLite no longer defines the
// reported type.
SqlStatement::Type SqlStatement::type(int c) const {
    switch (sqlite3_column_type(stmt_, c)) {
        case SQLITE_INTEGER:
            return Type::integer;
        case SQLITE_FLOAT:
            return Type::real;
        case SQLITE_TEXT:
            return Type::text;
        case SQLITE_BLOB:
            return Type::blob;
        default:
            return Type::null;
    }
}

bool SqlStatement::isNull(int c) const {
    return sqlite3_column_type(stmt_, c) == SQLITE_NULL;
}
// NULL reads as 0, and text by its leading digits, so "12abc" gives 12. The optional readers test
// isNull() first for this reason.
qint64 SqlStatement::integer(int c) const {
    return sqlite3_column_int64(stmt_, c);
}
double SqlStatement::real(int c) const {
    return sqlite3_column_double(stmt_, c);
}

// The text call may convert the value to UTF-8, so the byte count is taken after it. NULL gives an
// empty string.
QString SqlStatement::text(int c) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    return QString::fromUtf8(data, sqlite3_column_bytes(stmt_, c));
}

QByteArrayView SqlStatement::utf8(int c) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
    return QByteArrayView(data, sqlite3_column_bytes(stmt_, c));
}

// SQLite returns a null pointer for a zero-length blob as well as for NULL. Both become an empty
// array, and only isNull() tells them apart.
QByteArray SqlStatement::blob(int c) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
    return QByteArray(data, sqlite3_column_bytes(stmt_, c));
}

// Meant to run before the plain readers, which would turn the NULL into 0 or an empty value.
void SqlStatement::requireNotNull(int column, const char* table, const char* name) const {
    if (isNull(column))
        throw DatabaseException(u"Unexpected NULL in the not-null column %1.%2"_s.arg(
            QString::fromLatin1(table), QString::fromLatin1(name)));
}
