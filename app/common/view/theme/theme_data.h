#pragma once

#include "common/util/color/color_scheme.h"
#include "common/view/theme/text_theme.h"

#include <QColor>

enum class ThemeFamily { seedColor, verdel };

// Interaction states a component colour may depend on.
struct WidgetStates {
    bool disabled = false;
    bool selected = false;
    bool hovered = false;
    bool focused = false;
    bool pressed = false;
};

struct ChipThemeData {
    QColor selectedColor, checkmarkColor;
    TextStyle labelStyle, secondaryLabelStyle;
    QColor selectedBorder, unselectedBorder, disabledBorder;
    bool operator==(const ChipThemeData&) const = default;
};

// One complete light or dark theme: the colour roles, the texts and the settings of every
// component kind. Both theme families produce it; the palette, the style sheet and the
// custom-painted widgets all read it.
struct ThemeData {
    ThemeFamily family = ThemeFamily::seedColor;
    ColorScheme colorScheme;
    TextTheme textTheme;

    int iconSize = 20;
    QColor iconColor;
    QColor scaffoldBackground;
    QColor dividerColor;
    qreal dividerThickness = 1;  // 0: a hairline
    qreal dividerSpace = 1;
    QColor cardColor;
    qreal cardElevation = 0;
    QColor disabledColor;

    int buttonRadius = 21;
    int buttonHeight = 42;
    QColor outlinedButtonBackground, outlinedButtonBorder;
    QColor elevatedButtonBackground, elevatedButtonForeground;
    QColor iconButtonColor, iconButtonDisabledColor, iconButtonSelectedBackground;

    QColor inputFill, inputHoverFill;
    QColor inputBorder, inputHoverBorder, inputFocusBorder;
    int inputRadius = 6;

    QColor menuBackground, menuBorder;
    int menuRadius = 8;
    int popupMenuRadius = 10;
    QColor dialogBackground, dialogBorder;  // a transparent border draws none
    int dialogRadius = 10;
    QColor bottomSheetBorder;

    QColor snackBarBackground, snackBarForeground, snackBarAction;
    QColor progressTrack;
    QColor sliderInactive, sliderOverlay;
    QColor listTileIcon, listTileSelectedText, listTileSelectedBackground;
    QColor indicatorColor;
    QColor drawerBorder;
    int checkBoxRadius = 3;
    ChipThemeData chip;

    // The desktop family's fixed signal colours, also used by dialog levels.
    static constexpr QRgb warningColor = 0xFFF99B11;
    static constexpr QRgb successColor = 0xFF0E8420;

    bool isDark() const { return colorScheme.isDark; }

    // Switch colours by state set.
    QColor switchThumbColor(const WidgetStates& states) const;
    QColor switchTrackColor(const WidgetStates& states) const;
    QColor switchTrackOutlineColor(const WidgetStates& states) const;

    bool operator==(const ThemeData&) const = default;
};
