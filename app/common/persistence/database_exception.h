#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database: an SQLite error (with its result code), a file that
// cannot be placed or opened, or a row that cannot be read.
class DatabaseException : public std::runtime_error {
public:
    explicit DatabaseException(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), code_(code) {}
    int code() const { return code_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int code_;
};

// A companion that fails the table's checks; nothing was written.
class InvalidDataException : public DatabaseException {
public:
    explicit InvalidDataException(const QString& message) : DatabaseException(message) {}
};
