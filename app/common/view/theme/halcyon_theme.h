#pragma once

#include "common/view/theme/theme_data.h"

#include <QColor>

#include <utility>

// The seed-colour theme family: a light and a dark theme generated from one seed, with flat
// white or near-black surfaces and grey text.
class HalcyonTheme {
public:
    // (dark theme, light theme) for the seed.
    static std::pair<ThemeData, ThemeData> halcyonTheme(const QColor& seed);

    static ColorScheme lightScheme(const QColor& seed);
    static ColorScheme darkScheme(const QColor& seed);
    static ThemeData fromScheme(const ColorScheme& scheme);

    static QColor darkBase();      // black lightened by 0.09
    static QColor darkMenuBase();  // black lightened by 0.07
    static constexpr int iconSize = 20;
    static constexpr int buttonHeight = 42;
    static constexpr int buttonRadius = 21;
};
