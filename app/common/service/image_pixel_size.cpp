#include "common/service/image_pixel_size.h"

#include <algorithm>
#include <cmath>

ImagePixelSize ImagePixelSize::scaledTo(int sourceWidth, int sourceHeight,
                                        const ImagePixelSize& target) {
    if (sourceWidth <= 0 || sourceHeight <= 0) return {0, 0};
    // With both sides given the picture covers the target box, so a cover fit stays sharp;
    // it never grows beyond its source nor beyond the largest side kept.
    double scale = 1.0;
    if (target.width && target.height) {
        scale =
            std::max(double(*target.width) / sourceWidth, double(*target.height) / sourceHeight);
    } else if (target.width) {
        scale = double(*target.width) / sourceWidth;
    } else if (target.height) {
        scale = double(*target.height) / sourceHeight;
    }
    scale = std::min({scale, 1.0, double(maxSide) / sourceWidth, double(maxSide) / sourceHeight});
    return {std::max(1, int(std::lround(sourceWidth * scale))),
            std::max(1, int(std::lround(sourceHeight * scale)))};
}
