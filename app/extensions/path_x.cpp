/*
 * Cuts names and extensions out of path strings without touching the disk; the extension functions
 * work on the last non-empty component.
 */
#include "extensions/path_x.h"

#include <QStringList>

QString PathX::lastComponent(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

QString PathX::extension(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers no dot (-1) and a leading one (0): ".hidden" has no extension, "a.tar.gz" gives
    // ".gz".
    if (dot <= 0) return QString();
    return name.mid(dot);
}

QString PathX::withoutExtension(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return name;
    return name.left(dot);
}

QString PathX::lastSegment(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}
