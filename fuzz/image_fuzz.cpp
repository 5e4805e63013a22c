/*
 * Runs arbitrary bytes through the image cache's disk copy or its decoder. The first byte picks
 * the call and the size asked for, the rest is the picture, and ImageLoadException is an accepted
 * answer.
 */
#include "common/service/image_cache.h"
#include "common/service/image_load_exception.h"
#include "fuzz_support.h"

#include <QGuiApplication>

// Picture decoding within the cache's limits (its defaults: 64 MiP, 256 MiB).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzQuietQt();
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    constexpr qint64 maxPixels = 64LL * 1024 * 1024;
    constexpr int allocationLimitMiB = 256;
    try {
        if (data[0] & 1) {
            (void)ImageCache::diskCopy(bytes, maxPixels, allocationLimitMiB);
        } else {
            // Only even first bytes get here: 2 sets both dimensions to 96, 0 leaves the first one
            // empty.
            const ImagePixelSize size{data[0] & 2 ? std::optional<int>(96) : std::nullopt,
                                      std::optional<int>(96)};
            (void)ImageCache::decode(bytes, size, maxPixels, allocationLimitMiB);
        }
    } catch (const ImageLoadException&) {
    }
    return 0;
}
