#pragma once

#include <optional>

// A requested pixel size; an absent side is left open (the picture keeps its aspect ratio).
struct ImagePixelSize {
    // The largest side a picture is decoded at, in memory and on disk.
    static constexpr int maxSide = 1024;

    std::optional<int> width;
    std::optional<int> height;
    bool operator==(const ImagePixelSize&) const = default;

    // The size a picture of `source` pixels is decoded at for `target`: covering it when both
    // sides are given, else following the given side; never larger than the source nor
    // than maxSide on either side.
    static ImagePixelSize scaledTo(int sourceWidth, int sourceHeight, const ImagePixelSize& target);
};
