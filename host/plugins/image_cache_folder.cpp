/*
 * Names the "images" folder under the user's cache location; it only builds the path and does not
 * create the folder.
 */
#include "plugins/image_cache_folder.h"

#include <QStandardPaths>

QString ImageCacheFolder::cacheFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/images");
}
