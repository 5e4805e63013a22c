/*
 * Carries out the file steps of a database move and turns their failures into DatabaseException.
 * Existence checks keep a rename from overwriting and let deletions be repeated after an
 * interruption.
 */
#include "common/persistence/file_ops.h"

#include "common/persistence/database_exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {
QString systemError() {
    // Call this right after the failed call, before another one overwrites errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}
}  // namespace

bool FileOps::exists(const QString& path) const {
    return QFileInfo::exists(path);
}

void FileOps::makePath(const QString& dir) {
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        throw DatabaseException(u"Cannot create the directory %1"_s.arg(dir));
}

void FileOps::copy(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw DatabaseException(u"Cannot read %1: %2"_s.arg(from, in.errorString()));
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw DatabaseException(u"Cannot create %1: %2"_s.arg(to, out.errorString()));
    QByteArray chunk;
    // An empty chunk means end of file or a read error, so error() is checked after the loop. A
    // 2.5 MiB file normally arrives as 1, 1 and 0.5 MiB, then empty.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            throw DatabaseException(u"Cannot write %1: %2"_s.arg(to, out.errorString()));
    }
    if (in.error() != QFile::NoError)
        throw DatabaseException(u"Cannot read %1: %2"_s.arg(from, in.errorString()));
    // flush() empties Qt's buffer, then fsync() forces the data to disk, before the caller's
    // rename marks the copy complete.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw DatabaseException(u"Cannot write %1: %2"_s.arg(to, systemError()));
}

void FileOps::rename(const QString& from, const QString& to) {
    // On POSIX, std::rename would silently replace an existing file.
    if (QFileInfo::exists(to))
        throw DatabaseException(u"Cannot move %1: %2 exists"_s.arg(from, to));
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw DatabaseException(u"Cannot move %1 to %2: %3"_s.arg(from, to, systemError()));
}

void FileOps::remove(const QString& path) {
    // A missing file counts as deleted, so a resumed move can repeat this step.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw DatabaseException(u"Cannot delete %1"_s.arg(path));
}

void FileOps::removeDirectory(const QString& dir) {
    if (QFileInfo::exists(dir) && !QDir(dir).removeRecursively())
        throw DatabaseException(u"Cannot delete %1"_s.arg(dir));
}
