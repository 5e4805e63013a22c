/*
 * Converts between 8-bit sRGB, linear RGB, XYZ and L*. Colours go in through linearized and
 * rgbToXyz and come back through xyzToRgb and delinearized, which rounds to whole channel values
 * and clamps them. L* depends on Y alone, so the tone functions need no matrix except when they
 * start from an sRGB colour.
 */
#include "common/util/color/color_space.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

double labF(double t) {
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double labInvF(double ft) {
    const double ft3 = ft * ft * ft;
    // Tests the cube because kEpsilon is a limit on t, not on its root; the switch falls at L* 8,
    // where (24 / 116)^3 equals 216 / 24389.
    return ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa;
}
}  // namespace

double ColorSpace::linearized(int channel) {
    const double n = channel / 255.0;
    // Channel 10 is 0.0392 and takes the linear part, giving about 0.30 after scaling; channel 11
    // is 0.0431 and takes the power.
    const double l = n <= 0.040449936 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4);
    return l * 100.0;
}

int ColorSpace::delinearized(double linear) {
    const double n = linear / 100.0;
    const double d = n <= 0.0031308 ? n * 12.92 : 1.055 * std::pow(n, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(d * 255.0)), 0, 255);
}

const ColorSpace::Mat3& ColorSpace::rgbToXyz() {
    static const Mat3 m{{{0.41233895, 0.35762064, 0.18051042},
                         {0.2126, 0.7152, 0.0722},
                         {0.01932141, 0.11916382, 0.95034478}}};
    return m;
}

const ColorSpace::Mat3& ColorSpace::xyzToRgb() {
    static const Mat3 m = inverse(rgbToXyz());
    return m;
}

ColorSpace::Vec3 ColorSpace::multiply(const Mat3& m, const Vec3& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

ColorSpace::Mat3 ColorSpace::inverse(const Mat3& m) {
    // The matrix must have a non-zero determinant, since each cofactor is divided by it.
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {{{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
             {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
             {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}}};
}

ColorSpace::Vec3 ColorSpace::xyzFromArgb(QRgb argb) {
    return multiply(rgbToXyz(),
                    {linearized(qRed(argb)), linearized(qGreen(argb)), linearized(qBlue(argb))});
}

ColorSpace::Vec3 ColorSpace::linrgbFromXyz(const Vec3& xyz) {
    return multiply(xyzToRgb(), xyz);
}

QRgb ColorSpace::argbFromLinrgb(const Vec3& linrgb) {
    return qRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

double ColorSpace::yFromLstar(double lstar) {
    // L* 50 gives 66 / 116 = 0.569, cubed 0.184, so Y is about 18.4.
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double ColorSpace::lstarFromY(double y) {
    return 116.0 * labF(y / 100.0) - 16.0;
}

double ColorSpace::lstarFromArgb(QRgb argb) {
    return lstarFromY(xyzFromArgb(argb)[1]);
}

QRgb ColorSpace::argbFromLstar(double lstar) {
    // The Y row of rgbToXyz sums to 1, so a grey's Y equals its linear channel value and one
    // channel serves all three.
    const int c = delinearized(yFromLstar(lstar));
    return qRgb(c, c, c);
}
