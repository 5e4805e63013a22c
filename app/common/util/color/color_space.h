#pragma once

#include <QColor>

#include <array>

// sRGB, linear RGB, CIE XYZ and CIE L* conversions on the D65 white point. Linear channels
// and XYZ are scaled 0..100; L* is 0..100.
class ColorSpace {
public:
    using Vec3 = std::array<double, 3>;
    using Mat3 = std::array<Vec3, 3>;

    static double linearized(int channel);
    static int delinearized(double linear);

    static Vec3 xyzFromArgb(QRgb argb);
    static QRgb argbFromLinrgb(const Vec3& linrgb);
    static Vec3 linrgbFromXyz(const Vec3& xyz);

    static double yFromLstar(double lstar);
    static double lstarFromY(double y);
    static double lstarFromArgb(QRgb argb);
    // The opaque grey whose tone is `lstar`.
    static QRgb argbFromLstar(double lstar);

    static constexpr Vec3 whitePointD65{95.047, 100.0, 108.883};
    // Rows give X, Y, Z from linear R, G, B.
    static const Mat3& rgbToXyz();
    static const Mat3& xyzToRgb();

    static Vec3 multiply(const Mat3& m, const Vec3& v);
    static Mat3 inverse(const Mat3& m);
};
