#include "plugins/path_bookmarks.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

QCoro::Task<QByteArray> PathBookmarks::mint(QString path) {
    if (path.isEmpty()) throw std::invalid_argument("no path to bookmark");
    co_return QFileInfo(path).absoluteFilePath().toUtf8();
}

QCoro::Task<ResolvedBookmark> PathBookmarks::resolve(QString, QByteArray bookmark) {
    ResolvedBookmark result;
    result.path = QString::fromUtf8(bookmark);
    if (result.path.isEmpty()) throw std::invalid_argument("empty bookmark");
    result.accessStarted = QDir(result.path).exists();
    co_return result;
}
