/*
 * Empties the registry's ImageCache if one has been created, and Qt's application-wide
 * QPixmapCache in either case.
 */
#include "common/view/images/clear_in_memory_image_cache.h"

#include "common/service/image_cache.h"
#include "platform/service_registry.h"

#include <QPixmapCache>

void clearInMemoryImageCache(ServiceRegistry& services) {
    // Not made just to be emptied.
    if (services.isCreated<ImageCache>()) services.get<ImageCache>()->clearMemory();
    QPixmapCache::clear();
}
