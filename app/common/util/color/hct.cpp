#include "common/util/color/hct.h"

#include "common/util/color/cam16.h"
#include "common/util/color/color_space.h"
#include "common/util/color/viewing_conditions.h"

#include <cmath>
#include <optional>

namespace {

constexpr double kGamutSlack = 1e-3;

bool inGamut(const ColorSpace::Vec3& linrgb) {
    for (double c : linrgb)
        if (c < -kGamutSlack || c > 100.0 + kGamutSlack) return false;
    return true;
}

// Finds the lightness J whose colour of `chroma` and `hue` has luminance `y`, and returns
// that colour in linear RGB. Newton steps first (luminance grows roughly with J squared),
// then bisection when they do not settle.
std::optional<ColorSpace::Vec3> linrgbForLuminance(double hue, double chroma, double y,
                                                   double tone) {
    const auto& vc = ViewingConditions::standard();
    const double tolerance = 1e-7 + y * 1e-7;
    auto luminanceAt = [&](double j, ColorSpace::Vec3& xyz) {
        xyz = Cam16::xyzFromJch(j, chroma, hue, vc);
        return xyz[1];
    };

    ColorSpace::Vec3 xyz{};
    double j = std::sqrt(tone) * 11.0;
    for (int i = 0; i < 12 && j > 0; ++i) {
        const double found = luminanceAt(j, xyz);
        if (!std::isfinite(found) || found <= 0) break;
        if (std::abs(found - y) < tolerance) return ColorSpace::linrgbFromXyz(xyz);
        j -= (found - y) * j / (2.0 * found);
    }

    double lo = 0.0, hi = 100.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2.0;
        const double found = luminanceAt(mid, xyz);
        if (!std::isfinite(found)) return std::nullopt;
        if (found < y)
            lo = mid;
        else
            hi = mid;
    }
    luminanceAt((lo + hi) / 2.0, xyz);
    if (std::abs(xyz[1] - y) > 1e-4 + y * 1e-4) return std::nullopt;
    return ColorSpace::linrgbFromXyz(xyz);
}

}  // namespace

QRgb Hct::solveToArgb(double hue, double chroma, double tone) {
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999) return ColorSpace::argbFromLstar(tone);
    hue = std::fmod(hue, 360.0);
    if (hue < 0) hue += 360.0;
    const double y = ColorSpace::yFromLstar(tone);

    if (auto exact = linrgbForLuminance(hue, chroma, y, tone); exact && inGamut(*exact))
        return ColorSpace::argbFromLinrgb(*exact);

    // Out of gamut: the most chroma the gamut holds at this hue and tone. Grey (chroma 0)
    // is always inside, and along one hue and tone the gamut is left only once.
    double lo = 0.0, hi = chroma;
    ColorSpace::Vec3 best{y, y, y};
    for (int i = 0; i < 40 && hi - lo > 1e-6; ++i) {
        const double mid = (lo + hi) / 2.0;
        auto candidate = linrgbForLuminance(hue, mid, y, tone);
        if (candidate && inGamut(*candidate)) {
            lo = mid;
            best = *candidate;
        } else {
            hi = mid;
        }
    }
    return ColorSpace::argbFromLinrgb(best);
}

Hct Hct::fromArgb(QRgb argb) {
    Hct h;
    const Cam16 cam = Cam16::fromArgb(argb);
    h.hue_ = cam.hue;
    h.chroma_ = cam.chroma;
    h.tone_ = ColorSpace::lstarFromArgb(argb);
    h.argb_ = argb | 0xFF000000u;
    return h;
}

Hct Hct::from(double hue, double chroma, double tone) {
    return fromArgb(solveToArgb(hue, chroma, tone));
}
