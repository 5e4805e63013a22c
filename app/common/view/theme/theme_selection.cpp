/*
 * Resolves settings and system state into one theme: seed colour, brightness and family are worked
 * out separately, and theme() combines them. Nothing is kept between calls, so the result depends
 * only on the inputs. Settings are read through the defaults in PreferenceKeys, so an unset one
 * still gives an answer.
 */
#include "common/view/theme/theme_selection.h"

#include "common/data/preference_keys.h"
#include "common/view/theme/halcyon_theme.h"
#include "common/view/theme/verdel_theme.h"

// The first source that applies wins: player colour, custom colour, system accent, default seed.
// The first two need both a colour and their setting switched on.
QColor ThemeSelection::seed(const ThemeInputs& in) {
    if (in.playerColor && PreferenceKeys::usePlayerColor.orDefault(in.usePlayerColor))
        return *in.playerColor;
    // The setting is 64 bits wide, so the mask keeps its low 32 bits as ARGB: -1 becomes
    // 0xFFFFFFFF, opaque white. The alpha byte is kept too.
    if (in.customThemeColor &&
        PreferenceKeys::useCustomThemeColor.orDefault(in.useCustomThemeColor))
        return QColor::fromRgba(static_cast<QRgb>(*in.customThemeColor & 0xFFFFFFFF));
    if (in.systemAccent) return *in.systemAccent;
    return QColor::fromRgba(defaultSeed);
}

ThemeMode ThemeSelection::mode(const ThemeInputs& in) {
    switch (PreferenceKeys::themeIndex.orDefault(in.themeIndex)) {
        case 1:
            return ThemeMode::light;
        case 2:
            return ThemeMode::dark;
        default:
            return ThemeMode::system;
    }
}

ThemeFamily ThemeSelection::family(const ThemeInputs& in) {
    return PreferenceKeys::useVerdelTheme.orDefault(in.useVerdelTheme) ? ThemeFamily::verdel
                                                                       : ThemeFamily::seedColor;
}

bool ThemeSelection::isDark(const ThemeInputs& in) {
    switch (mode(in)) {
        case ThemeMode::light:
            return false;
        case ThemeMode::dark:
            return true;
        case ThemeMode::system:
            break;
    }
    return in.systemIsDark;
}

ThemeData ThemeSelection::lightTheme(ThemeFamily family, const QColor& seed) {
    if (family == ThemeFamily::verdel)
        return VerdelTheme::verdelLightWithTweaks(VerdelTheme::light(seed));
    ThemeData t = HalcyonTheme::fromScheme(HalcyonTheme::lightScheme(seed));
    // Set after fromScheme, which returns a whole new theme.
    t.cardElevation = 0;
    return t;
}

ThemeData ThemeSelection::darkTheme(ThemeFamily family, const QColor& seed) {
    if (family == ThemeFamily::verdel)
        return VerdelTheme::verdelDarkWithTweaks(VerdelTheme::dark(seed));
    ThemeData t = HalcyonTheme::fromScheme(HalcyonTheme::darkScheme(seed));
    t.cardElevation = 0;
    return t;
}

ThemeData ThemeSelection::theme(const ThemeInputs& in) {
    const QColor s = seed(in);
    return isDark(in) ? darkTheme(family(in), s) : lightTheme(family(in), s);
}
