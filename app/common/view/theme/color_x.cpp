/*
 * Works on colours through 8-bit channels: shifts in HSL, mixing, a light-or-dark test and a
 * letter-to-colour table. scale takes a colour to HSL, moves lightness and saturation with shift
 * and converts back by hand, while contrastColor rests on isLight and its linear luminance. The
 * functions keep no changing state.
 */
#include "common/view/theme/color_x.h"

#include <QString>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// h is in degrees from 0 up to 360; s and l run from 0 to 1.
struct Hsl {
    double h, s, l;
};

// Expects channels from 0 to 1. The largest channel picks the hue's third of the circle, and the
// difference of the other two moves it within that third. Greys have no difference, so hue and
// saturation are 0.
Hsl toHsl(double r, double g, double b) {
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    double h = 0;
    if (delta > 0) {
        if (mx == r)
            h = 60.0 * std::fmod((g - b) / delta, 6.0);
        else if (mx == g)
            h = 60.0 * ((b - r) / delta + 2.0);
        else
            h = 60.0 * ((r - g) / delta + 4.0);
    }
    // Reds with more blue than green come out negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (h < 0) h += 360.0;
    const double l = (mx + mn) / 2.0;
    // At lightness 0 or 1 the divisor would be 0, so the saturation is set directly.
    const double s = (l == 1.0 || l == 0.0)
                         ? 0.0
                         : std::clamp(delta / (1.0 - std::abs(2.0 * l - 1.0)), 0.0, 1.0);
    return {h, s, l};
}

int channel(double v) {
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

// A positive amount covers part of the distance to 1, a negative one part of the distance to 0:
// 0.5 becomes 0.65 with 0.3 and 0.35 with -0.3. An amount of -1 gives exactly 0.
double shift(double value, double amount) {
    if (amount > 0)
        value += (1.0 - value) * amount;
    else if (amount < 0)
        value += value * amount;
    return std::clamp(value, 0.0, 1.0);
}

// The sRGB transfer curve from an 8-bit channel to linear light, needed before channels can be
// weighted into a luminance.
double linear(int c) {
    const double n = c / 255.0;
    return n <= 0.04045 ? n / 12.92 : std::pow((n + 0.055) / 1.055, 2.4);
}

}  // namespace

QColor ColorX::scale(const QColor& color, double lightness, double saturation) {
    const QRgb argb = color.rgba();
    Hsl hsl = toHsl(qRed(argb) / 255.0, qGreen(argb) / 255.0, qBlue(argb) / 255.0);
    // Black stays grey whatever the saturation amount.
    const bool black = hsl.l == 0.0;
    const double h = std::clamp(hsl.h, 0.0, 360.0);
    const double s = black ? 0.0 : shift(hsl.s, saturation);
    const double l = shift(hsl.l, lightness);

    // HSL back to RGB: chroma is the gap between the largest and smallest channel, x the middle
    // channel, and the hue's sixth decides who gets which. Hue 90 gives hp 1.5 and x of half the
    // chroma, so red takes x and green takes chroma.
    const double chroma = (1.0 - std::abs(2.0 * l - 1.0)) * s;
    const double hp = h / 60.0;
    const double x = chroma * (1.0 - std::abs(std::fmod(hp, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = chroma;
        g = x;
    } else if (hp < 2) {
        r = x;
        g = chroma;
    } else if (hp < 3) {
        g = chroma;
        b = x;
    } else if (hp < 4) {
        g = x;
        b = chroma;
    } else if (hp < 5) {
        r = x;
        b = chroma;
    } else {
        r = chroma;
        b = x;
    }
    // Adding m to all three channels brings the colour to lightness l without changing its hue.
    const double m = l - chroma / 2.0;
    return QColor(channel(r + m), channel(g + m), channel(b + m), qAlpha(argb));
}

QColor ColorX::withAlpha(const QColor& color, double opacity) {
    QColor c = color;
    c.setAlpha(std::clamp(static_cast<int>(std::lround(opacity * 255.0)), 0, 255));
    return c;
}

bool ColorX::isLight(const QColor& color) {
    const QRgb c = color.rgb();
    const double l =
        0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    // This is the same as a luminance above about 0.337, since the square root of 0.15 is about
    // 0.387. Mid grey 128 has about 0.216 and counts as dark, so it gets white as its contrast.
    return (l + 0.05) * (l + 0.05) > 0.15;
}

QColor ColorX::contrastColor(const QColor& color) {
    return isLight(color) ? QColor(0xFF000000u) : QColor(0xFFFFFFFFu);
}

// Alpha is compared too: a half-transparent black does not count.
bool ColorX::isBlackOrWhite(const QColor& color) {
    const QRgb c = color.rgba();
    return c == 0xFF000000u || c == 0xFFFFFFFFu;
}

QString ColorX::css(const QColor& color) {
    // Alpha is written as 0 to 255, like the other channels, not as a fraction.
    return u"rgba(%1, %2, %3, %4)"_s.arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// t = 0 gives base and t = 1 target; alpha is mixed like the colours. Values outside 0 to 1
// extrapolate until the clamp stops them.
QColor blendColor(const QColor& base, const QColor& target, double t) {
    const QRgb a = base.rgba(), b = target.rgba();
    auto mix = [t](int x, int y) {
        return std::clamp(static_cast<int>(std::lround(x * (1.0 - t) + y * t)), 0, 255);
    };
    return QColor(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)),
                  mix(qAlpha(a), qAlpha(b)));
}

QColor getAlphabetColor(const QString& text, const QColor& fallback) {
    static constexpr QRgb table[26] = {
        0xFFF44336, 0xFFFF9800, 0xFFFFEB3B, 0xFF4CAF50, 0xFF009688, 0xFF2196F3, 0xFF3F51B5,
        0xFF9C27B0, 0xFFE91E63, 0xFFFF5722, 0xFF673AB7, 0xFF00BCD4, 0xFF8BC34A, 0xFFCDDC39,
        0xFFFFC107, 0xFF795548, 0xFF448AFF, 0xFF607D8B, 0xFFB2FF59, 0xFF69F0AE, 0xFFFF4081,
        0xFFE040FB, 0xFFFFD740, 0xFF536DFE, 0xFF18FFFF, 0xFFFF6E40};
    if (text.isEmpty()) return fallback;
    const QChar first = text.at(0).toUpper();
    const char16_t u = first.unicode();
    // Only A to Z index the table, after upper-casing; digits, signs and letters such as "Ä" take
    // the fallback.
    if (u < u'A' || u > u'Z') return fallback;
    return QColor::fromRgba(table[u - u'A']);
}
