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
    // SQLite found the file damaged or not a database at all (SQLITE_CORRUPT,
    // SQLITE_NOTADB and their extended codes).
    bool isUnreadableFile() const { return (code_ & 0xff) == 11 || (code_ & 0xff) == 26; }

private:
    int code_;
};

// A companion that fails the table's checks; nothing was written.
class InvalidDataException : public DatabaseException {
public:
    explicit InvalidDataException(const QString& message) : DatabaseException(message) {}
};

// The database file cannot be read: damaged, or not a database. Nothing was written to it.
class UnreadableDatabaseException : public DatabaseException {
public:
    UnreadableDatabaseException(const QString& path, const QString& message, int code)
        : DatabaseException(message, code), path_(path) {}
    const QString& path() const { return path_; }

private:
    QString path_;
};
