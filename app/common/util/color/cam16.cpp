/*
 * Converts XYZ to hue, chroma and lightness and back. The forward path takes cone responses,
 * scales them by rgbD, compresses them with a curve that levels off at 400, then reads hue and
 * chroma from two opponent axes and J from a weighted sum. xyzFromJch undoes these steps in
 * reverse order, so both directions must use the same ViewingConditions, and a constant changed in
 * one must change in the other.
 */
#include "common/util/color/cam16.h"

#include "common/util/color/viewing_conditions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

double signum(double x) {
    return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0);
}

double eccentricity(double hueDegrees) {
    return 0.25 * (std::cos(hueDegrees * kPi / 180.0 + 2.0) + 3.8);
}
}  // namespace

const ColorSpace::Mat3& Cam16::xyzToCone() {
    static const ColorSpace::Mat3 m{{{0.401288, 0.650173, -0.051461},
                                     {-0.250268, 1.204414, 0.045854},
                                     {-0.002079, 0.048952, 0.953127}}};
    return m;
}

const ColorSpace::Mat3& Cam16::coneToXyz() {
    static const ColorSpace::Mat3 m = ColorSpace::inverse(xyzToCone());
    return m;
}

Cam16 Cam16::fromArgb(QRgb argb) {
    return fromXyz(ColorSpace::xyzFromArgb(argb), ViewingConditions::standard());
}

Cam16 Cam16::fromXyz(const ColorSpace::Vec3& xyz, const ViewingConditions& vc) {
    const auto cone = ColorSpace::multiply(xyzToCone(), xyz);
    std::array<double, 3> adapted{};
    for (int i = 0; i < 3; ++i) {
        const double d = vc.rgbD[i] * cone[i];
        // The power takes the absolute value because a negative base with a fractional exponent
        // gives NaN; signum puts the sign back below.
        const double af = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
        adapted[i] = signum(d) * 400.0 * af / (af + 27.13);
    }
    const double r = adapted[0], g = adapted[1], b = adapted[2];
    const double a = (11.0 * r - 12.0 * g + b) / 11.0;
    const double bb = (r + g - 2.0 * b) / 9.0;
    const double u = (20.0 * r + 20.0 * g + 21.0 * b) / 20.0;
    const double p2 = (40.0 * r + 20.0 * g + b) / 20.0;

    double hue = std::atan2(bb, a) * 180.0 / kPi;
    if (hue < 0) hue += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which this folds to 0 to keep
    // hue in [0, 360).
    if (hue >= 360.0) hue -= 360.0;

    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double p1 = 50000.0 / 13.0 * eccentricity(huePrime) * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, bb) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    Cam16 out;
    out.hue = hue;
    out.j = j;
    out.chroma = alpha * std::sqrt(j / 100.0);
    return out;
}

ColorSpace::Vec3 Cam16::xyzFromJch(double j, double chroma, double hue,
                                   const ViewingConditions& vc) {
    // Black would divide by zero here. With alpha 0, t and gamma are 0 too, so the colour comes
    // out neutral.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double h = hue * kPi / 180.0;
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eccentricity(hue) * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hs = std::sin(h), hc = std::cos(h);
    // Solves the forward formula for t for the distance from the neutral axis along this hue.
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hc + 108.0 * t * hs);
    const double a = gamma * hc;
    const double b = gamma * hs;
    const std::array<double, 3> adapted{(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                                        (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                                        (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    ColorSpace::Vec3 cone{};
    for (int i = 0; i < 3; ++i) {
        const double x = std::abs(adapted[i]);
        // The forward curve stays below 400, so a larger x has no source: the quotient turns
        // negative and is held at 0, as pow would give NaN.
        const double base = std::max(0.0, 27.13 * x / (400.0 - x));
        cone[i] = signum(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
    }
    return ColorSpace::multiply(coneToXyz(), cone);
}
