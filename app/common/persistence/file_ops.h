#pragma once

#include <QString>

// The file operations of the database file move, behind an interface so that tests
// can make one of them fail (a full disk, a rename refused). Each throws
// DatabaseException with the system's reason on failure.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual bool exists(const QString& path) const;
    virtual void makePath(const QString& dir);
    // Copies to `to` (which must not exist) and flushes it to the disk.
    virtual void copy(const QString& from, const QString& to);
    // Atomic within one file system; replaces nothing that exists.
    virtual void rename(const QString& from, const QString& to);
    virtual void remove(const QString& path);
    virtual void removeDirectory(const QString& dir);
};
