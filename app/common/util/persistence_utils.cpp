/*
 * Finds the working directory once and hands out the remembered path after that. The lock is held
 * over the whole search, so threads that ask at the same moment do not race to make it.
 */
#include "common/util/persistence_utils.h"

#include "platform/standard_dirs.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

QMutex& mutex() {
    static QMutex m;
    return m;
}

QString& cached() {
    static QString path;
    return path;
}

}  // namespace

QString getWorkingDir() {
    QMutexLocker lock(&mutex());
    if (!cached().isEmpty()) return cached();
    const QString library = StandardDirs::instance().library();
    if (library.isEmpty()) throw WorkingDirException("No library directory");
    const QString path = QDir(library).filePath(u"tavelune"_s);
    // mkpath: unlike a macOS library folder, ~/.local/share may not exist yet.
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
        throw WorkingDirException("Cannot create the working directory " + path.toStdString());
    }
    // Set only after both checks have passed, so a throw leaves it empty.
    cached() = path;
    return path;
}

void forgetWorkingDir() {
    QMutexLocker lock(&mutex());
    cached().clear();
}
