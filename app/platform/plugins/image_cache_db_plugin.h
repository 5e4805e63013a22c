#pragma once

#include <QString>

// Where the network image cache keeps its SQLite index and its files (never the
// application database).
class ImageCacheDbPlugin {
public:
    virtual ~ImageCacheDbPlugin() = default;
    virtual QString cacheFolder() const = 0;
};
