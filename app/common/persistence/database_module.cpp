#include "common/persistence/database_module.h"

#include "common/persistence/database.h"
#include "common/persistence/database_exception.h"
#include "platform/logger.h"
#include "platform/standard_dirs.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString tag = u"DatabaseModule"_s;

QString join(const QString& dir, const QString& name) {
    return QDir(dir).filePath(name);
}

// The staging folders of a move, beside the new file. A complete copy is renamed from
// "tmp" to "ready" in one step; "ready" is then emptied into place.
QString stagingDir(const DatabaseConfig& c, const QString& state) {
    return join(c.supportDir, u"."_s + c.fileName + u".move-"_s + state);
}

// Puts the staged files into place (side files first, the main file last, so the main
// file appearing is what completes the set), then deletes the old ones.
void finishMove(const DatabaseConfig& c, const QString& ready) {
    FileOps& fs = *c.fileOps;
    const QStringList& suffixes = DatabaseModule::fileSuffixes();
    for (int i = suffixes.size() - 1; i >= 0; --i) {
        const QString staged = join(ready, c.fileName + suffixes[i]);
        const QString target = join(c.supportDir, c.fileName + suffixes[i]);
        if (fs.exists(staged) && !fs.exists(target)) fs.rename(staged, target);
    }
    fs.removeDirectory(ready);
    if (c.documentsDir.isEmpty()) return;
    for (int i = suffixes.size() - 1; i >= 0; --i)
        fs.remove(join(c.documentsDir, c.fileName + suffixes[i]));
}

}  // namespace

const QStringList& DatabaseModule::fileSuffixes() {
    static const QStringList suffixes{QString(), u"-wal"_s, u"-shm"_s};
    return suffixes;
}

DatabaseConfig DatabaseModule::standardConfig() {
    DatabaseConfig config;
    config.supportDir = StandardDirs::instance().applicationSupport();
    config.documentsDir = StandardDirs::instance().documents();
    return config;
}

std::shared_ptr<Database> DatabaseModule::database() {
    return std::make_shared<Database>(standardConfig());
}

QString DatabaseModule::resolveDirectory(const DatabaseConfig& c) {
    FileOps& fs = *c.fileOps;
    if (c.supportDir.isEmpty()) throw DatabaseException(u"No application-support directory"_s);
    fs.makePath(c.supportDir);  // not caught: every statement fails with it

    const QString failed = u"Failed to migrate database files: "_s;
    const QString ready = stagingDir(c, u"ready"_s);
    try {
        // A move that was cut short after its copy completed: finish it.
        if (fs.exists(ready)) finishMove(c, ready);
    } catch (const std::exception& e) {
        if (c.documentsDir.isEmpty()) throw DatabaseException(failed + QString::fromUtf8(e.what()));
        Logger::w(failed + QString::fromUtf8(e.what()) +
                      u", tavelune keeps using the old database until it can be moved"_s,
                  tag);
        return c.documentsDir;
    }
    fs.removeDirectory(stagingDir(c, u"tmp"_s));  // an incomplete copy

    if (c.documentsDir.isEmpty()) {
        Logger::w(
            u"Application documents directory not found or inaccessible: no documents directory, "
            "tavelune is now using support directory anyways!"_s,
            tag);
        return c.supportDir;
    }

    const QString oldMain = join(c.documentsDir, c.fileName);
    // Side files are never moved without their main file: a stray -wal beside another
    // database would silently replace its content.
    if (!fs.exists(oldMain) || fs.exists(join(c.supportDir, c.fileName))) return c.supportDir;

    QStringList present;
    for (const QString& suffix : fileSuffixes())
        if (fs.exists(join(c.documentsDir, c.fileName + suffix))) present << suffix;
    for (const QString& suffix : fileSuffixes()) {
        if (fs.exists(join(c.supportDir, c.fileName + suffix))) {
            Logger::w(
                failed + join(c.supportDir, c.fileName + suffix) +
                    u" exists without its database, tavelune keeps using the old database in "_s +
                    c.documentsDir,
                tag);
            return c.documentsDir;
        }
    }

    const QString tmp = stagingDir(c, u"tmp"_s);
    try {
        fs.makePath(tmp);
        for (const QString& suffix : present) {
            const QString from = join(c.documentsDir, c.fileName + suffix);
            Logger::i(u"Found old database file at "_s + from + u", moving to "_s +
                          join(c.supportDir, c.fileName + suffix),
                      tag);
            fs.copy(from, join(tmp, c.fileName + suffix));
        }
        fs.rename(tmp, ready);
    } catch (const std::exception& e) {
        try {
            fs.removeDirectory(tmp);
        } catch (...) {
        }
        Logger::w(failed + QString::fromUtf8(e.what()) +
                      u", tavelune keeps using the old database in "_s + c.documentsDir,
                  tag);
        return c.documentsDir;
    }
    try {
        finishMove(c, ready);
    } catch (const std::exception& e) {
        // The next start finishes the move from the staged copy.
        Logger::w(failed + QString::fromUtf8(e.what()) +
                      u", tavelune keeps using the old database in "_s + c.documentsDir,
                  tag);
        return fs.exists(join(c.supportDir, c.fileName)) ? c.supportDir : c.documentsDir;
    }
    return c.supportDir;
}
