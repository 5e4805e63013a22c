/*
 * Derives shared page styles from a theme without changing it: each method copies a text style or
 * colour role and adjusts the copy.
 */
#include "common/view/theme/theme_data_x.h"

#include "common/view/theme/color_x.h"

QColor ThemeDataX::contrastyPrimary(const ThemeData& t) {
    // The sign follows the theme's brightness, to move the colour away from the background.
    return ColorX::scale(t.colorScheme.primary, isLight(t) ? -0.3 : 0.3, 1.0);
}

TextStyle ThemeDataX::pageHeaderStyle(const ThemeData& t) {
    TextStyle s = t.textTheme.headlineLarge;
    s.weight = 400;
    s.letterSpacing = 0;
    s.size = 25;
    s.color = ColorX::withAlpha(t.colorScheme.onSurface, 0.9);
    return s;
}

TextStyle ThemeDataX::pageHeaderSubtitleStyle(const ThemeData& t) {
    // The empty first argument keeps the theme's size; only the weight is replaced.
    return t.textTheme.labelLarge.copyWith({}, 500);
}

TextStyle ThemeDataX::pageHeaderDescription(const ThemeData& t) {
    return t.textTheme.labelMedium.copyWith({}, 500);
}

TextStyle ThemeDataX::playerLyricsTextStyle(const ThemeData& t, std::optional<int> index,
                                            std::optional<int> selectedIndex) {
    TextStyle s = t.textTheme.bodyLarge;
    // Both must hold a value: two empty optionals would compare equal and mark a line as selected.
    const bool selected = selectedIndex && index && *selectedIndex == *index;
    s.size = selected ? 18 : 15;
    // Without an index the text is no lyrics line: it gets size 15 and keeps the weight of
    // bodyLarge.
    if (!index) {
        s.color = t.colorScheme.onSurface;
        return s;
    }
    s.weight = selected ? 700 : 300;
    // Other lines keep the colour of bodyLarge.
    if (selected) s.color = contrastyPrimary(t);
    return s;
}

TextStyle ThemeDataX::dialogTitleTextStyle(const ColorScheme& s) {
    return TextStyle{18, 700, s.onSurface};
}

TextStyle ThemeDataX::dialogSubtitleTextStyle(const ColorScheme& s) {
    return TextStyle{16, 400, s.onSurfaceVariant};
}

QColor ThemeDataX::playerBg(const ThemeData& t, const QColor& accent, double amount,
                            double saturation) {
    const QColor base = isLight(t) ? t.colorScheme.surface : QColor(0xFF000000u);
    return blendColor(base, ColorX::scale(accent, 0, saturation), amount);
}
