/*
 * Opens a SQLite file, adds the SQL functions casefold and natural_key to the connection, and runs
 * SQL through prepared statements kept for reuse. The insert, update and delete helpers build SQL
 * text from table metadata, then get a statement from prepare(), bind values by position, step to
 * the end and reset. cache_ holds statements by exact text, and insertCache_ shares ownership of
 * some of them under a key that is cheaper to look up. depth_ counts open transaction levels:
 * level 0 maps to BEGIN and COMMIT, deeper ones to savepoints. The connection is opened without
 * SQLite's own locking, so calls are checked against the opening thread instead.
 */
#include "common/persistence/sql_connection.h"

#include "common/util/natural_order.h"

#include <QStringList>

#include <sqlite3.h>
#include <unicode/ucasemap.h>

using namespace Qt::StringLiterals;

namespace {

// SQLite calls this as a statement starts. sqlite3_sql() gives the text as prepared, so the
// observer sees the placeholders and not the bound values.
int traceStatement(unsigned type, void* observer, void* stmt, void*) {
    if (type != SQLITE_TRACE_STMT) return 0;
    (*static_cast<const SqlConnection::StatementObserver*>(observer))(
        QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
    return 0;
}

// casefold(text): the text with full Unicode case folding ("ÄRZTE" and "ärzte" agree, "ß"
// becomes "ss"), for case-insensitive matching beyond the ASCII that lower() and LIKE know.
// Works on UTF-8 as stored; ASCII-only texts, most of a library, skip ICU.
void caseFold(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) return;  // NULL stays NULL
    // The text must be fetched before its size: sqlite3_value_text() may convert the value (the
    // integer 42 becomes "42"), and sqlite3_value_bytes() then measures the converted form. As
    // NULL has been handled, a null pointer here means memory ran out.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int size = sqlite3_value_bytes(args[0]);
    if (!text) return sqlite3_result_error_nomem(context);
    char buffer[256];
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = (static_cast<unsigned char>(text[i]) & 0x80) == 0;
    if (ascii) {
        // Folding ASCII keeps the length, so the output size is known: up to 256 bytes fit the
        // stack buffer, while a 300-byte text goes to the heap. SQLITE_TRANSIENT makes SQLite copy
        // the stack buffer before it disappears; sqlite3_free hands the heap block over without a
        // copy.
        char* out = size <= int(sizeof buffer) ? buffer : static_cast<char*>(sqlite3_malloc(size));
        if (!out) return sqlite3_result_error_nomem(context);
        for (int i = 0; i < size; ++i)
            out[i] = (text[i] >= 'A' && text[i] <= 'Z') ? char(text[i] + 32) : text[i];
        sqlite3_result_text(context, out, size, out == buffer ? SQLITE_TRANSIENT : sqlite3_free);
        return;
    }
    auto* map = static_cast<UCaseMap*>(sqlite3_user_data(context));
    UErrorCode status = U_ZERO_ERROR;
    // First try with the stack buffer. If the result is longer, ICU reports
    // U_BUFFER_OVERFLOW_ERROR and still returns the full length, which sizes the second try
    // exactly. A result of exactly 256 bytes only raises a "not terminated" warning, which counts
    // as success; the length is passed on explicitly, so no terminator is needed.
    const int32_t needed =
        ucasemap_utf8FoldCase(map, buffer, int32_t(sizeof buffer), text, size, &status);
    if (U_SUCCESS(status)) return sqlite3_result_text(context, buffer, needed, SQLITE_TRANSIENT);
    if (status != U_BUFFER_OVERFLOW_ERROR)
        return sqlite3_result_error(context, u_errorName(status), -1);
    char* out = static_cast<char*>(sqlite3_malloc(needed));
    if (!out) return sqlite3_result_error_nomem(context);
    // ICU functions do nothing when handed a failed status, so the overflow must be cleared before
    // the second call.
    status = U_ZERO_ERROR;
    ucasemap_utf8FoldCase(map, out, needed, text, size, &status);
    if (U_FAILURE(status)) {
        // SQLite takes ownership of the block only through sqlite3_result_text(), so this path
        // frees it.
        sqlite3_free(out);
        return sqlite3_result_error(context, u_errorName(status), -1);
    }
    sqlite3_result_text(context, out, needed, sqlite3_free);
}

// natural_key(text): the title order's key as a blob (NaturalOrder::keyBytes), for filling the
// stored keys of rows written without them.
void naturalKey(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    if (!text) return sqlite3_result_error_nomem(context);
    const QByteArray key =
        NaturalOrder::keyBytes(QString::fromUtf8(text, sqlite3_value_bytes(args[0])));
    // An empty key becomes a zero-length blob, which stays distinct from the NULL returned for
    // NULL input.
    if (key.isEmpty()) return sqlite3_result_zeroblob(context, 0);
    sqlite3_result_blob64(context, key.constData(), sqlite3_uint64(key.size()), SQLITE_TRANSIENT);
}

// Given to SQLite as the destructor of casefold's user data, so the map lives as long as the
// function stays registered on the connection.
void closeCaseMap(void* map) {
    ucasemap_close(static_cast<UCaseMap*>(map));
}

}  // namespace

// A constructor that throws never runs the destructor, so each failure path below closes the
// handle itself.
SqlConnection::SqlConnection(const QString& path, StatementObserver observer)
    : path_(path), observer_(std::move(observer)), owner_(std::this_thread::get_id()) {
    const QByteArray file = path.toUtf8();
    const int rc =
        sqlite3_open_v2(file.constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails, and the detailed message lives
    // in it, so the message is read before the close. Without a handle only the generic text for
    // rc remains, and closing null does nothing.
    if (rc != SQLITE_OK) {
        const QString message =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseException(u"Cannot open the database %1: %2"_s.arg(path, message), rc);
    }
    // Later errors then carry the specific code, such as which kind of constraint failed, instead
    // of the general one.
    sqlite3_extended_result_codes(db_, 1);
    // Tracing costs a call per statement: only when someone listens.
    if (observer_) sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, traceStatement, &observer_);
    UErrorCode status = U_ZERO_ERROR;
    // One map serves every casefold call on this connection. SQLITE_DETERMINISTIC promises equal
    // output for equal input, which SQLite requires of functions used in index expressions.
    UCaseMap* map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) ||
        sqlite3_create_function_v2(db_, "casefold", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, map,
                                   caseFold, nullptr, nullptr, closeCaseMap) != SQLITE_OK) {
        // sqlite3_create_function_v2 calls the destructor itself when it fails.
        if (U_FAILURE(status)) ucasemap_close(map);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseException(u"Cannot set up the database connection %1"_s.arg(path));
    }
    if (sqlite3_create_function_v2(db_, "natural_key", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   naturalKey, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The case map already belongs to the connection here, and closing it runs closeCaseMap().
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseException(u"Cannot set up the database connection %1"_s.arg(path));
    }
}

SqlConnection::~SqlConnection() {
    // insertCache_ may still share statements at this point; they are finalized when the members
    // are destroyed after this body. sqlite3_close_v2() allows that: it keeps the connection alive
    // until its last statement is gone.
    cache_.clear();
    if (db_) sqlite3_close_v2(db_);
}

void SqlConnection::checkThread() const {
    if (std::this_thread::get_id() != owner_)
        throw DatabaseException(u"The database connection was used off its own thread"_s);
}

// Must directly follow the failed call, because SQLite keeps only the latest error of a
// connection. rc is the fallback when the connection has no code recorded.
void SqlConnection::fail(int rc) const {
    throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(db_)),
                            sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc);
}

// The key is the exact text, so a difference in spacing alone makes a second entry. The text
// should hold one statement: SQLite compiles the first and the rest is not looked at.
SqlStatement& SqlConnection::prepare(const QString& sql) {
    checkThread();
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        (*it)->reset();
        return **it;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    // SQLite reports success with no statement for text that is blank or only a comment.
    if (!stmt) throw DatabaseException(u"Empty statement: "_s + sql);
    // Bounded: DAO SQL is a fixed set of texts, but keep a stray dynamic one from growing it.
    if (cache_.size() > 500) {
        // Both caches are emptied, since insertCache_ would otherwise keep its statements alive.
        // This happens before the new statement is stored, so the new one survives.
        cache_.clear();
        insertCache_.clear();
    }
    auto& slot = cache_[sql];
    slot = std::make_shared<SqlStatement>(db_, stmt, sql);
    return *slot;
}

void SqlConnection::exec(const QString& sql) {
    checkThread();
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        // The message is copied into a QString before sqlite3_free() releases it.
        const QString message =
            error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(error);
        throw DatabaseException(message, sqlite3_extended_errcode(db_));
    }
}

int SqlConnection::execute(const QString& sql, const SqlArgs& args) {
    SqlStatement& st = prepare(sql);
    st.bindAll(args);
    const int changed = st.execute();
    st.reset();
    return changed;
}

// The reset on both paths ends the read, which an unfinished statement would hold open. onRow must
// not run the same SQL text on this connection: prepare() would return this very statement and
// rewind it in mid-loop.
void SqlConnection::query(const QString& sql, const SqlArgs& args,
                          const std::function<void(SqlStatement&)>& onRow) {
    SqlStatement& st = prepare(sql);
    st.bindAll(args);
    try {
        while (st.step()) onRow(st);
    } catch (...) {
        st.reset();
        throw;
    }
    st.reset();
}

// An empty optional means no row, while a held monostate means the row's value was NULL. query()
// has no early stop, so later rows are still stepped through; add LIMIT 1 where many could match.
std::optional<SqlValue> SqlConnection::queryValue(const QString& sql, const SqlArgs& args) {
    std::optional<SqlValue> result;
    query(sql, args, [&](SqlStatement& st) {
        if (!result) result = st.value(0);
    });
    return result;
}

void SqlConnection::keepFileOnClose() {
    checkThread();
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

qint64 SqlConnection::lastInsertRowId() const {
    checkThread();
    return sqlite3_last_insert_rowid(db_);
}

int SqlConnection::changes() const {
    checkThread();
    return sqlite3_changes(db_);
}

// BEGIN IMMEDIATE takes the write lock at once, so a busy database shows up here and not halfway
// through the work. Savepoints are named by depth: the first nested level is tavelune_1. The depth
// rises only after success, so a failed begin() needs no rollback().
void SqlConnection::begin() {
    if (depth_ == 0)
        exec(u"BEGIN IMMEDIATE"_s);
    else
        exec(u"SAVEPOINT tavelune_%1"_s.arg(depth_));
    ++depth_;
}

void SqlConnection::commit() {
    --depth_;
    try {
        if (depth_ == 0)
            exec(u"COMMIT"_s);
        else
            exec(u"RELEASE tavelune_%1"_s.arg(depth_));
    } catch (...) {
        // Restores the level, because transaction() answers a failed commit with rollback(), which
        // lowers the depth again and must reach the same level.
        ++depth_;
        throw;
    }
}

void SqlConnection::rollback() {
    --depth_;
    // A failed COMMIT may already have ended the transaction; ignore a second error.
    try {
        if (depth_ == 0) {
            // SQLite ends the transaction by itself on some errors; a ROLLBACK would then fail, so
            // autocommit mode is checked first.
            if (!sqlite3_get_autocommit(db_)) exec(u"ROLLBACK"_s);
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it.
            // Errors are swallowed so that the exception which caused the rollback reaches the
            // caller.
            exec(u"ROLLBACK TO tavelune_%1; RELEASE tavelune_%1"_s.arg(depth_));
        }
    } catch (...) {
    }
}

int SqlConnection::deleteWhere(const TableInfo& table, const QString& where, const SqlArgs& args) {
    QString sql = u"DELETE FROM "_s + table.quotedName();
    // An empty condition deletes every row of the table.
    if (!where.isEmpty()) sql += u" WHERE "_s + where;
    return execute(sql, args);
}

// Writes one placeholder per value, in the order of `values`, which is the order the caller must
// bind. An upsert of "id" and "title" keyed on "id" ends with ON CONFLICT ("id") DO UPDATE SET
// "title" = excluded."title"; with only "id" given nothing is left to set, so it ends with DO
// NOTHING.
QString SqlConnection::insertSql(const TableInfo& table, const ColumnValues& values,
                                 InsertMode mode) const {
    QString verb;
    switch (mode) {
        case InsertMode::insertOrIgnore:
            verb = u"INSERT OR IGNORE INTO "_s;
            break;
        case InsertMode::insertOrReplace:
            verb = u"INSERT OR REPLACE INTO "_s;
            break;
        default:
            verb = u"INSERT INTO "_s;
            break;
    }
    QString sql = verb + table.quotedName();
    if (values.isEmpty()) {
        sql += u" DEFAULT VALUES"_s;
    } else {
        QString columns, marks;
        for (const auto& v : values) {
            if (!columns.isEmpty()) {
                columns += u", "_s;
                marks += u", "_s;
            }
            columns += u'"' + v.column + u'"';
            marks += u'?';
        }
        sql += u" ("_s + columns + u") VALUES ("_s + marks + u')';
    }
    if (mode == InsertMode::upsert) {
        const QStringList keys = table.keyColumnNames();
        QStringList quotedKeys, sets;
        for (const auto& k : keys) quotedKeys << u'"' + k + u'"';
        for (const auto& v : values)
            if (!keys.contains(v.column) && v.column != u"rowid"_s)
                sets << u'"' + v.column + u"\" = excluded.\""_s + v.column + u'"';
        sql += u" ON CONFLICT ("_s + quotedKeys.join(u", "_s) + u") DO "_s +
               (sets.isEmpty() ? u"NOTHING"_s : u"UPDATE SET "_s + sets.join(u", "_s));
    }
    return sql;
}

qint64 SqlConnection::insertColumns(const TableInfo& table, const ColumnValues& values,
                                    InsertMode mode) {
    checkThread();
    // One bit per given column: columns 0 and 2 give the mask 5. Bit 63 stands for rowid and stays
    // free because cacheable tables have fewer than 63 columns. A column known only by name has no
    // bit, so it forces the lookup by text. The mask ignores order, so the same column set must
    // always arrive in the same order, or values would bind to the wrong placeholders.
    quint64 mask = 0;
    bool cacheable = table.columns.size() < 63;
    for (const auto& v : values) {
        if (v.index >= 0)
            mask |= quint64(1) << v.index;
        else if (v.column == u"rowid"_s)
            mask |= quint64(1) << 63;
        else
            cacheable = false;
    }
    SqlStatement* st = nullptr;
    if (cacheable) {
        const InsertKey key{&table, int(mode), mask};
        auto it = insertCache_.find(key);
        if (it == insertCache_.end()) {
            // prepare() may empty both caches, so the iterator found above is replaced afterwards.
            // The new statement is then in cache_, from where its shared pointer is taken.
            prepare(insertSql(table, values, mode));
            it = insertCache_.insert(key, cache_.value(insertSql(table, values, mode)));
        }
        st = it->get();
        // A hit here bypasses prepare() and its reset.
        st->reset();
    } else {
        st = &prepare(insertSql(table, values, mode));
    }
    for (int i = 0; i < values.size(); ++i) st->bind(i + 1, values[i].value);
    const int changed = st->execute();
    st->reset();
    return changed > 0 ? sqlite3_last_insert_rowid(db_) : 0;
}

int SqlConnection::updateColumns(const TableInfo& table, const ColumnValues& values,
                                 const QString& where, const SqlArgs& whereArgs) {
    // An UPDATE with an empty SET list is not valid SQL.
    if (values.isEmpty()) return 0;
    QStringList sets;
    SqlArgs args;
    for (const auto& v : values) {
        sets << u'"' + v.column + u"\" = ?"_s;
        args.append(v.value);
    }
    // Placeholders are numbered from left to right, so the SET values come first: with two columns
    // and one condition argument, the condition binds at 3.
    args.append(whereArgs);
    QString sql = u"UPDATE "_s + table.quotedName() + u" SET "_s + sets.join(u", "_s);
    if (!where.isEmpty()) sql += u" WHERE "_s + where;
    return execute(sql, args);
}
