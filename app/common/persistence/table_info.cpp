/*
 * Turns table, column and index descriptions into SQL text, checks a set of column values against
 * them before it is written, and formats values for messages. Column order is the thread through
 * it: key columns are positions in `columns`, and the select list follows declared order so that
 * rows can be read by position. Names and SQL fragments are inserted as they stand, so they must
 * come from the schema and not from user input.
 */
#include "common/persistence/table_info.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// The double quotes let a name be an SQL keyword. Quotes inside the name are not escaped, so it
// must not contain any.
QString quoted(const char* name) {
    return u'"' + QString::fromLatin1(name) + u'"';
}

QString sqlType(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::text:
            return u"TEXT"_s;
        case ColumnKind::real:
            return u"REAL"_s;
        case ColumnKind::blob:
            return u"BLOB"_s;
        case ColumnKind::integer:
        // Booleans and date-times share INTEGER because toSqlValue() has already made them 0 or 1,
        // or whole seconds.
        case ColumnKind::boolean:
        case ColumnKind::dateTime:
            return u"INTEGER"_s;
    }
    return {};
}

}  // namespace

// The JSON writer escapes quotes and backslashes inside the texts. An empty list gives [], which
// json_each turns into no rows, so the IN condition matches nothing.
QString sqlJsonSet(const QStringList& values) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact));
}

// Digits are written directly, so the full 64-bit range stays exact: 3 and 7 give [3,7]. Without
// quotes, json_each yields integers and not texts.
QString sqlJsonSet(const QList<qint64>& values) {
    QStringList numbers;
    numbers.reserve(values.size());
    for (qint64 value : values) numbers.append(QString::number(value));
    return u'[' + numbers.join(u',') + u']';
}

// Booleans appear as 1 or 0 and date-times as seconds, since an SqlValue no longer knows the
// original kind.
QString sqlValueText(const SqlValue& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                return u"NULL"_s;
            else if constexpr (std::is_same_v<X, QByteArray>)
                return fieldText(x);
            else
                return fieldText(x);
        },
        v);
}

// A required boolean "done" with default 0 gives "done" INTEGER NOT NULL DEFAULT 0 CHECK ("done"
// IN (0, 1)). If the column is nullable, NULL still passes, as SQLite rejects a row only when a
// CHECK is false.
QString ColumnInfo::definitionSql() const {
    QString sql = quoted(sqlName) + u' ' + sqlType(kind) + (nullable ? u" NULL"_s : u" NOT NULL"_s);
    if (defaultSql) sql += u" DEFAULT "_s + QString::fromLatin1(defaultSql);
    // SQLite accepts AUTOINCREMENT only on a column whose type is exactly INTEGER, so the kind
    // must map to that.
    if (autoIncrement) sql += u" PRIMARY KEY AUTOINCREMENT"_s;
    if (constraint) sql += u' ' + QString::fromLatin1(constraint);
    if (kind == ColumnKind::boolean) sql += u" CHECK ("_s + quoted(sqlName) + u" IN (0, 1))"_s;
    return sql;
}

QString TableInfo::quotedName() const {
    return quoted(sqlName);
}

// Matching is case-sensitive, unlike SQLite's own. The pointer leads into `columns`, so it lasts
// only as long as they do.
const ColumnInfo* TableInfo::column(const QString& sql) const {
    for (const auto& c : columns)
        if (sql == QLatin1StringView(c.sqlName)) return &c;
    return nullptr;
}

QStringList TableInfo::keyColumnNames() const {
    QStringList names;
    for (int i : keyColumns) names << columns[i].name();
    return names;
}

bool TableInfo::hasAutoIncrement() const {
    for (const auto& c : columns)
        if (c.autoIncrement) return true;
    return false;
}

QString TableInfo::createSql() const {
    QStringList defs;
    for (const auto& c : columns) defs << c.definitionSql();
    QString sql = u"CREATE TABLE IF NOT EXISTS "_s + quotedName() + u" ("_s + defs.join(u", "_s);
    // An auto-increment column already carries PRIMARY KEY in its own definition, and SQLite
    // rejects a second one. Other keys go here, which also allows several columns, as in PRIMARY
    // KEY ("a", "b").
    if (!hasAutoIncrement() && !keyColumns.empty()) {
        QStringList keys;
        for (int i : keyColumns) keys << quoted(columns[i].sqlName);
        sql += u", PRIMARY KEY ("_s + keys.join(u", "_s) + u')';
    }
    return sql + u");"_s;
}

// Each column is qualified, so joined tables may share column names. With the alias t, the columns
// id and name give "t"."id", "t"."name". An aliased table must be read through its alias, since
// SQL then no longer knows its real name.
QString TableInfo::selectColumns(const QString& alias) const {
    const QString prefix = alias.isEmpty() ? quotedName() : u'"' + alias + u'"';
    QStringList cols;
    for (const auto& c : columns) cols << prefix + u'.' + quoted(c.sqlName);
    return cols.join(u", "_s);
}

// Goes through all columns instead of stopping at the first problem, so one message can list them
// all; an empty list means the values pass. An absent column counts as an error only when
// inserting, because an update leaves it unchanged.
QList<ColumnError> TableInfo::validateIntegrity(const ColumnValues& values,
                                                bool isInserting) const {
    QList<ColumnError> errors;
    for (int i = 0; i < int(columns.size()); ++i) {
        const ColumnInfo& c = columns[i];
        const ColumnValue* given = nullptr;
        for (const auto& v : values)
            if (v.index == i || (v.index < 0 && v.column == QLatin1StringView(c.sqlName)))
                given = &v;
        if (given) {
            if (!c.nullable && isSqlNull(given->value))
                errors.append({c.camel(),
                               u"This column is not nullable and doesn't have a default value. "
                               "Null fields thus can't be inserted."_s});
        } else if (isInserting && c.requiredOnInsert()) {
            errors.append({c.camel(), u"This value was required, but isn't present"_s});
        }
    }
    return errors;
}

// Without ifNotExists, running this for an existing index is an error. The names go in unquoted,
// so they must be plain identifiers.
QString IndexInfo::createSql(bool ifNotExists) const {
    return u"CREATE INDEX "_s + (ifNotExists ? u"IF NOT EXISTS "_s : QString()) +
           QString::fromLatin1(name) + u" ON "_s + QString::fromLatin1(table) + u" ("_s +
           QString::fromLatin1(column) + u')';
}

QString invalidDataMessage(const QString& companionText, const QList<ColumnError>& errors) {
    QString text = u"Sorry, "_s + companionText + u" cannot be used for that because: \n"_s;
    for (const auto& e : errors) text += u"• "_s + e.camelName + u": "_s + e.reason + u'\n';
    return text;
}

QString fieldText(const QString& v) {
    return v;
}
QString fieldText(qint64 v) {
    return QString::number(v);
}
// Keeps six significant digits, so 0.123456789 shows as 0.123457: fit for messages, not for
// restoring the value.
QString fieldText(double v) {
    return QString::number(v);
}
QString fieldText(bool v) {
    return v ? u"true"_s : u"false"_s;
}
QString fieldText(const QByteArray& v) {
    QStringList bytes;
    bytes.reserve(v.size());
    // Without the cast, a byte of 255 would print as -1 where char is signed. The bytes 1 and 255
    // give [1, 255].
    for (char b : v) bytes << QString::number(static_cast<unsigned char>(b));
    return u'[' + bytes.join(u", "_s) + u']';
}
// Converted to local time first, so the same instant prints alike whether it was held in UTC or
// local time.
QString fieldText(const QDateTime& v) {
    return v.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}
