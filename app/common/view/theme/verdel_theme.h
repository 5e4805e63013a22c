#pragma once

#include "common/view/theme/theme_data.h"

#include <QColor>

// The desktop-distribution theme family (the Verdel look): neutral desktop greys with the
// seed as the primary colour, its alpha kept.
class VerdelTheme {
public:
    // The desktop look's own light and dark themes for a primary colour.
    static ThemeData light(const QColor& primary);
    static ThemeData dark(const QColor& primary);

    // The application's adjustments on top of them.
    static ThemeData verdelLightWithTweaks(ThemeData theme);
    static ThemeData verdelDarkWithTweaks(ThemeData theme);

    static constexpr QRgb errorColor = 0xFFC7162B;
};
