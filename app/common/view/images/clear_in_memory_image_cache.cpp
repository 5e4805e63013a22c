#include "common/view/images/clear_in_memory_image_cache.h"

#include "common/service/image_cache.h"
#include "platform/service_registry.h"

#include <QPixmapCache>

void clearInMemoryImageCache() {
    // Not made just to be emptied.
    auto& registry = ServiceRegistry::instance();
    if (registry.isCreated<ImageCache>()) registry.get<ImageCache>()->clearMemory();
    QPixmapCache::clear();
}
