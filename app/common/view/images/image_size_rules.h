#pragma once

#include "common/service/image_pixel_size.h"
#include "common/view/images/box_fit.h"

#include <optional>

// The sizes at which a network picture is decoded and kept in memory.
class ImageSizeRules {
public:
    static constexpr int maxMemCacheSide = ImagePixelSize::maxSide;
    // Used when the display does not tell its pixel ratio.
    static constexpr double defaultPixelRatio = 2.0;

    // Width from `width`, else from `height` for the fits that fill the height; height
    // likewise; each times the pixel ratio, rounded.
    static ImagePixelSize decodeSize(std::optional<double> width, std::optional<double> height,
                                     std::optional<BoxFit> fit, std::optional<double> pixelRatio);
    // The explicit memory-cache sides, else the decode sides, clamped to 1..1024; with no
    // side known both become 1024.
    static ImagePixelSize memCacheSize(std::optional<int> memCacheWidth,
                                       std::optional<int> memCacheHeight,
                                       const ImagePixelSize& decode);
};
