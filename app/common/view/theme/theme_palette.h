#pragma once

#include "common/view/theme/theme_data.h"

#include <QPalette>
#include <QString>

// Turns a theme into what Qt Widgets draws with: a palette and one application style sheet.
class ThemePalette {
public:
    static QPalette palette(const ThemeData& theme);
    static QString styleSheet(const ThemeData& theme);
};
