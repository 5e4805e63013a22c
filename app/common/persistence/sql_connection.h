#pragma once

#include "common/persistence/database_exception.h"
#include "common/persistence/sql_statement.h"
#include "common/persistence/table_info.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

struct sqlite3;

enum class InsertMode { insert, insertOrIgnore, insertOrReplace, upsert };

// The one SQLite connection, used only on the thread that opened it (the database
// worker). Everything here is synchronous: DAO code calls it inside a job posted
// through Database::run or Database::transaction. All values are bound; SQL text is
// built only from the schema's own names and the caller's fixed SQL.
class SqlConnection {
public:
    // Told the SQL of every statement SQLite starts on this connection, on its thread.
    using StatementObserver = std::function<void(const QString& sql)>;

    // Opens (creating if missing) the file. Throws DatabaseException.
    explicit SqlConnection(const QString& path, StatementObserver observer = {});
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    const QString& path() const { return path_; }

    // A cached prepared statement, reset and ready to bind. Valid until the next
    // prepare() of the same SQL text.
    SqlStatement& prepare(const QString& sql);
    // Runs SQL without parameters (DDL, pragmas, VACUUM); several statements allowed.
    void exec(const QString& sql);
    // Runs one statement with bound arguments; returns the number of changed rows.
    int execute(const QString& sql, const SqlArgs& args = {});
    // Runs a query and calls `onRow` for each row.
    void query(const QString& sql, const SqlArgs& args,
               const std::function<void(SqlStatement&)>& onRow);
    // The first column of the first row, if any.
    std::optional<SqlValue> queryValue(const QString& sql, const SqlArgs& args = {});

    // Closing will not checkpoint the write-ahead log into the file: the file keeps its
    // bytes (a damaged database being set aside).
    void keepFileOnClose();

    qint64 lastInsertRowId() const;
    int changes() const;

    // Runs `work(*this)` atomically: BEGIN IMMEDIATE ... COMMIT, or a savepoint when
    // already inside one. Any exception rolls back and is rethrown.
    template <typename F>
    auto transaction(F&& work) -> decltype(work(*this)) {
        begin();
        try {
            if constexpr (std::is_void_v<decltype(work(*this))>) {
                work(*this);
                commit();
            } else {
                auto result = work(*this);
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return depth_ > 0; }

    // --- Typed helpers over the generated rows and companions ---

    // SELECT <all columns of Row's table, declared order> FROM table [WHERE where] [tail]
    template <typename Row>
    QList<Row> select(const QString& where = {}, const SqlArgs& args = {},
                      const QString& tail = {}) {
        const TableInfo& t = Row::table();
        QString sql = QStringLiteral("SELECT ") + t.selectColumns() + QStringLiteral(" FROM ") +
                      t.quotedName();
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        if (!tail.isEmpty()) sql += u' ' + tail;
        QList<Row> rows;
        query(sql, args, [&](SqlStatement& st) {
            int column = 0;
            rows.append(Row::read(st, column));
        });
        return rows;
    }

    // Inserts the given columns of a companion. Returns the new row id, or 0 when no
    // row was inserted (ignored). Throws InvalidDataException before sending anything.
    template <typename Companion>
    qint64 insert(const Companion& companion, InsertMode mode = InsertMode::insert) {
        const ColumnValues values = companion.toColumns();
        const auto errors = Companion::table().validateIntegrity(values, true);
        if (!errors.isEmpty())
            throw InvalidDataException(invalidDataMessage(companion.toString(), errors));
        return insertColumns(Companion::table(), values, mode);
    }
    template <typename Companion>
    void insertAll(const QList<Companion>& companions, InsertMode mode = InsertMode::insert) {
        for (const auto& c : companions) insert(c, mode);
    }

    // UPDATE table SET <given columns> WHERE where. Returns the changed row count.
    template <typename Companion>
    int update(const Companion& companion, const QString& where, const SqlArgs& args = {}) {
        const ColumnValues values = companion.toColumns();
        const auto errors = Companion::table().validateIntegrity(values, false);
        if (!errors.isEmpty())
            throw InvalidDataException(invalidDataMessage(companion.toString(), errors));
        return updateColumns(Companion::table(), values, where, args);
    }

    // DELETE FROM table [WHERE where]. Returns the deleted row count.
    int deleteWhere(const TableInfo& table, const QString& where = {}, const SqlArgs& args = {});

    qint64 insertColumns(const TableInfo& table, const ColumnValues& values, InsertMode mode);
    int updateColumns(const TableInfo& table, const ColumnValues& values, const QString& where,
                      const SqlArgs& args);

private:
    void checkThread() const;
    void begin();
    void commit();
    void rollback();
    [[noreturn]] void fail(int rc) const;

    QString path_;
    StatementObserver observer_;
    sqlite3* db_ = nullptr;
    std::thread::id owner_;
    int depth_ = 0;
    QHash<QString, std::shared_ptr<SqlStatement>> cache_;
    // Insert statements by (table, mode, given columns), so bulk inserts skip building SQL.
    struct InsertKey {
        const TableInfo* table;
        int mode;
        quint64 columns;
        friend bool operator==(const InsertKey&, const InsertKey&) = default;
        friend size_t qHash(const InsertKey& k, size_t seed = 0) {
            return qHashMulti(seed, quintptr(k.table), k.mode, k.columns);
        }
    };
    QHash<InsertKey, std::shared_ptr<SqlStatement>> insertCache_;
    QString insertSql(const TableInfo& table, const ColumnValues& values, InsertMode mode) const;
};

// Reads a left-joined table's columns: nullopt (and the columns skipped) when the join
// found no row, i.e. the table's first key column is NULL.
template <typename Row>
std::optional<Row> readOptional(const SqlStatement& row, int& column) {
    if (row.isNull(column + Row::table().keyColumns[0])) {
        column += Row::columnCount;
        return std::nullopt;
    }
    return Row::read(row, column);
}
