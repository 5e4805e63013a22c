#pragma once

#include "common/util/color/color_space.h"

#include <QColor>

class ViewingConditions;

// A colour in the CAM16 colour appearance model: hue in degrees, chroma and lightness J.
class Cam16 {
public:
    double hue = 0;
    double chroma = 0;
    double j = 0;

    static Cam16 fromArgb(QRgb argb);
    static Cam16 fromXyz(const ColorSpace::Vec3& xyz, const ViewingConditions& vc);

    // The XYZ colour of lightness j, chroma and hue under the viewing conditions; may lie
    // outside the sRGB gamut.
    static ColorSpace::Vec3 xyzFromJch(double j, double chroma, double hue,
                                       const ViewingConditions& vc);

    // The CAT16 matrix from XYZ to cone responses, and its inverse.
    static const ColorSpace::Mat3& xyzToCone();
    static const ColorSpace::Mat3& coneToXyz();
};
