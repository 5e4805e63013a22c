#include "common/view/images/clear_in_memory_image_cache.h"

#include "common/view/images/image_cache.h"

#include <QPixmapCache>

void clearInMemoryImageCache() {
    ImageCache::instance().clearMemory();
    QPixmapCache::clear();
}
