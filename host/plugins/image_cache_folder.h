#pragma once

#include "platform/plugins/image_cache_db_plugin.h"

// The image cache's SQLite index and files in the user's cache folder.
class ImageCacheFolder : public ImageCacheDbPlugin {
public:
    QString cacheFolder() const override;
};
