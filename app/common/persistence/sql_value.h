#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// One value as SQLite stores it. std::monostate is SQL NULL. Booleans become 0/1 and
// date-times whole seconds since the epoch before they get here.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;
using SqlArgs = QList<SqlValue>;

inline SqlValue toSqlValue(std::nullopt_t) {
    return std::monostate{};
}
inline SqlValue toSqlValue(bool v) {
    return qint64(v ? 1 : 0);
}
inline SqlValue toSqlValue(int v) {
    return qint64(v);
}
inline SqlValue toSqlValue(qint64 v) {
    return v;
}
inline SqlValue toSqlValue(double v) {
    return v;
}
inline SqlValue toSqlValue(const QString& v) {
    return v;
}
inline SqlValue toSqlValue(const QByteArray& v) {
    return v;
}
// The sub-second part is cut off, as stored files expect.
inline SqlValue toSqlValue(const QDateTime& v) {
    return qint64(v.toSecsSinceEpoch());
}
template <typename T>
SqlValue toSqlValue(const std::optional<T>& v) {
    if (!v) return std::monostate{};
    return toSqlValue(*v);
}

inline bool isSqlNull(const SqlValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// A set bound as one parameter: a JSON array, read by `column` + sqlInJsonSet. Never spliced
// into SQL, and one statement whatever the set's size.
QString sqlJsonSet(const QStringList& values);
QString sqlJsonSet(const QList<qint64>& values);
inline const QString sqlInJsonSet = QStringLiteral(" IN (SELECT value FROM json_each(?))");

// Debug text of a bound value; never used to build SQL.
QString sqlValueText(const SqlValue& v);
