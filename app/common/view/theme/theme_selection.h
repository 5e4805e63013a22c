#pragma once

#include "common/view/theme/theme_data.h"

#include <QColor>

#include <optional>

enum class ThemeMode { system, light, dark };

// Everything the choice of theme depends on. Unset settings stay empty; each rule applies its
// own default.
struct ThemeInputs {
    std::optional<QColor> playerColor;
    std::optional<bool> usePlayerColor;
    std::optional<bool> useCustomThemeColor;
    std::optional<qint64> customThemeColor;  // 32-bit ARGB
    std::optional<int> themeIndex;
    std::optional<bool> useVerdelTheme;
    std::optional<QColor> systemAccent;
    bool systemIsDark = false;

    bool operator==(const ThemeInputs&) const = default;
};

// How the application picks its seed, mode and family.
class ThemeSelection {
public:
    static constexpr QRgb defaultSeed = 0xFFED3C63;

    static QColor seed(const ThemeInputs& inputs);
    // "themeIndex" 1 light, 2 dark; 0, unset and any other value follow the system.
    static ThemeMode mode(const ThemeInputs& inputs);
    static ThemeFamily family(const ThemeInputs& inputs);
    static bool isDark(const ThemeInputs& inputs);

    // The light and the dark theme of the chosen family for a seed.
    static ThemeData lightTheme(ThemeFamily family, const QColor& seed);
    static ThemeData darkTheme(ThemeFamily family, const QColor& seed);
    // The theme to show now.
    static ThemeData theme(const ThemeInputs& inputs);
};
