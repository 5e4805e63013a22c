#pragma once

#include "common/view/theme/theme_data.h"

#include <QMargins>

#include <optional>

// Read-only properties and styles derived from a theme that pages share.
class ThemeDataX {
public:
    static bool isLight(const ThemeData& t) { return !t.colorScheme.isDark; }
    // The colour of the current title, of active player buttons and the selected lyrics line.
    static QColor contrastyPrimary(const ThemeData& t);
    static TextStyle pageHeaderStyle(const ThemeData& t);
    static TextStyle pageHeaderSubtitleStyle(const ThemeData& t);
    static TextStyle pageHeaderDescription(const ThemeData& t);

    static TextStyle playerLyricsTextStyle(const ThemeData& t, std::optional<int> index = {},
                                           std::optional<int> selectedIndex = {});
    static TextStyle dialogTitleTextStyle(const ColorScheme& s);
    static TextStyle dialogSubtitleTextStyle(const ColorScheme& s);

    // The player background: the surface (light) or black (dark) blended towards the accent.
    static QColor playerBg(const ThemeData& t, const QColor& accent, double amount,
                           double saturation);

    static int bigAvatarButtonRadius(bool useVerdelTheme) { return useVerdelTheme ? 22 : 23; }
    static QMargins playerTopControlsPadding() { return {0, 0, 5, 0}; }
    static QMargins filterPanelPadding() { return {0, 0, 0, 10}; }
};
