#include "common/view/images/image_size_rules.h"

#include <algorithm>
#include <cmath>

namespace {

int roundPixels(double v) { return int(std::lround(v)); }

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

ImagePixelSize ImageSizeRules::scaledTo(int sourceWidth, int sourceHeight,
                                        const ImagePixelSize& target) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return {0, 0};
    // With both sides given the picture covers the target box, so a cover fit stays sharp;
    // it never grows beyond its source nor beyond the largest side kept.
    double scale = 1.0;
    if (target.width && target.height) {
        scale = std::max(double(*target.width) / sourceWidth, double(*target.height) / sourceHeight);
    } else if (target.width) {
        scale = double(*target.width) / sourceWidth;
    } else if (target.height) {
        scale = double(*target.height) / sourceHeight;
    }
    scale = std::min({scale, 1.0, double(maxMemCacheSide) / sourceWidth,
                      double(maxMemCacheSide) / sourceHeight});
    return {std::max(1, roundPixels(sourceWidth * scale)),
            std::max(1, roundPixels(sourceHeight * scale))};
}
