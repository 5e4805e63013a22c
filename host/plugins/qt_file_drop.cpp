/*
 * Collects the paths of dropped local files in their order, skipping other URLs.
 */
#include "plugins/qt_file_drop.h"

#include <QMimeData>
#include <QUrl>

QStringList QtFileDrop::localPaths(const QMimeData& data) const {
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}
