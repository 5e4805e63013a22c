/*
 * Derives from one set of viewing conditions the factors that Cam16 reads in both directions.
 * standard computes them once and shares the result; make fills the fields in dependency order,
 * ending with aw, which needs rgbD, fl and nbb.
 */
#include "common/util/color/viewing_conditions.h"

#include "common/util/color/cam16.h"
#include "common/util/color/color_space.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const ViewingConditions& ViewingConditions::standard() {
    static const ViewingConditions vc =
        make(200.0 / std::numbers::pi * ColorSpace::yFromLstar(50.0) / 100.0, 50.0, 2.0, false);
    return vc;
}

ViewingConditions ViewingConditions::make(double adaptingLuminance, double backgroundLstar,
                                          double surround, bool discountingIlluminant) {
    ViewingConditions v;
    const auto& white = ColorSpace::whitePointD65;
    const auto rgbW = ColorSpace::multiply(Cam16::xyzToCone(), white);

    // A surround of 2 gives f = 1.0 and c = 0.69; a surround of 1 gives 0.9 and 0.59.
    const double f = 0.8 + surround / 10.0;
    v.c = f >= 0.9 ? 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0)
                   : 0.525 + (0.59 - 0.525) * ((f - 0.8) * 10.0);
    double d = discountingIlluminant
                   ? 1.0
                   : f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
    d = std::clamp(d, 0.0, 1.0);
    v.nc = f;
    // Blends full adaptation, where white reaches 100 in each channel, with none, where the factor
    // is 1.
    for (int i = 0; i < 3; ++i) v.rgbD[i] = d * (100.0 / rgbW[i]) + 1.0 - d;

    const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
    const double k4 = k * k * k * k;
    const double k4f = 1.0 - k4;
    v.fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
    v.flRoot = std::pow(v.fl, 0.25);
    v.n = ColorSpace::yFromLstar(backgroundLstar) / white[1];
    v.z = 1.48 + std::sqrt(v.n);
    v.nbb = 0.725 / std::pow(v.n, 0.2);
    v.ncb = v.nbb;

    std::array<double, 3> rgbA{};
    for (int i = 0; i < 3; ++i) {
        const double af = std::pow(v.fl * v.rgbD[i] * rgbW[i] / 100.0, 0.42);
        rgbA[i] = 400.0 * af / (af + 27.13);
    }
    // Same weights as p2 in Cam16::fromXyz, applied to white, so white itself gets J 100.
    v.aw = (2.0 * rgbA[0] + rgbA[1] + 0.05 * rgbA[2]) * v.nbb;
    return v;
}
