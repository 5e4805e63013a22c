#pragma once

#include <QColor>

// Colour helpers shared by both theme families.
class ColorX {
public:
    // Moves lightness and saturation in HSL by a fraction of the way towards 1 (positive
    // amount) or towards 0 (negative amount); alpha stays. A colour of lightness 0 never
    // gains saturation.
    static QColor scale(const QColor& color, double lightness = 0, double saturation = 0);
    // `color` with alpha `opacity` (0..1).
    static QColor withAlpha(const QColor& color, double opacity);
    // Black when the colour counts as light, white otherwise.
    static QColor contrastColor(const QColor& color);
    static bool isLight(const QColor& color);
    static bool isBlackOrWhite(const QColor& color);
    // "#AARRGGBB"-free CSS form usable in style sheets: rgba(r, g, b, a).
    static QString css(const QColor& color);
};

// Per 8-bit channel, base × (1 − t) + target × t, rounded half away from zero.
QColor blendColor(const QColor& base, const QColor& target, double t);

// The colour of a name's first letter for fall-back images and side-panel icons.
QColor getAlphabetColor(const QString& text, const QColor& fallback = QColor(0xFF000000u));
