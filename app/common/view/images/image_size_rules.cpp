#include "common/view/images/image_size_rules.h"

#include <algorithm>
#include <cmath>

namespace {

int roundPixels(double v) {
    return int(std::lround(v));
}

bool fillsHeight(std::optional<BoxFit> fit) {
    return fit == BoxFit::cover || fit == BoxFit::fill || fit == BoxFit::fitHeight;
}

bool fillsWidth(std::optional<BoxFit> fit) {
    return fit == BoxFit::cover || fit == BoxFit::fill || fit == BoxFit::fitWidth;
}

}  // namespace

ImagePixelSize ImageSizeRules::decodeSize(std::optional<double> width, std::optional<double> height,
                                          std::optional<BoxFit> fit,
                                          std::optional<double> pixelRatio) {
    const double ratio = pixelRatio && *pixelRatio > 0 ? *pixelRatio : defaultPixelRatio;
    std::optional<double> w = width;
    if (!w && fillsHeight(fit)) w = height;
    std::optional<double> h = height;
    if (!h && fillsWidth(fit)) h = width;
    ImagePixelSize size;
    if (w) size.width = roundPixels(*w * ratio);
    if (h) size.height = roundPixels(*h * ratio);
    return size;
}

ImagePixelSize ImageSizeRules::memCacheSize(std::optional<int> memCacheWidth,
                                            std::optional<int> memCacheHeight,
                                            const ImagePixelSize& decode) {
    std::optional<int> w = memCacheWidth ? memCacheWidth : decode.width;
    std::optional<int> h = memCacheHeight ? memCacheHeight : decode.height;
    if (!w && !h) return {maxMemCacheSide, maxMemCacheSide};
    if (w) w = std::clamp(*w, 1, maxMemCacheSide);
    if (h) h = std::clamp(*h, 1, maxMemCacheSide);
    return {w, h};
}
