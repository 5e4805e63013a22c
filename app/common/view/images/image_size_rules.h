#pragma once

#include "common/view/images/box_fit.h"

#include <optional>

// A requested pixel size; an absent side is left open (the picture keeps its aspect ratio).
struct ImagePixelSize {
    std::optional<int> width;
    std::optional<int> height;
    bool operator==(const ImagePixelSize&) const = default;
};

// The sizes at which a network picture is decoded and kept in memory.
class ImageSizeRules {
public:
    static constexpr int maxMemCacheSide = 1024;
    static constexpr int maxDiskSide = 1024;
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
    // The size a picture of `source` pixels is decoded at for `target`: covering it when both
    // sides are given, else following the given side; never larger than the source nor
    // than 1024 on either side.
    static ImagePixelSize scaledTo(int sourceWidth, int sourceHeight, const ImagePixelSize& target);
};
