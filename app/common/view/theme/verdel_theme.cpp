/*
 * Builds the Verdel themes from a primary colour and two fixed tables of greys. One shared builder
 * first completes a colour scheme and then derives the widget colours from it, for both light and
 * dark. The tweak functions take a finished theme by value and return it adjusted; the dark tweaks
 * run the light ones first.
 */
#include "common/view/theme/verdel_theme.h"

#include "common/util/color/scheme_tonal_spot.h"
#include "common/view/theme/color_x.h"

namespace {

// The tables below are filled by position, so a new or moved field must be changed in both of them
// as well.
struct Greys {
    QRgb scaffold, surface, card, onSurface, onSurfaceVariant, outline, divider, menu;
};

constexpr Greys kLight{0xFFFAFAFA, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF262626,
                       0xFF666666, 0xFFD2D2D2, 0xFFDCDCDC, 0xFFFFFFFF};
// Cards are lighter than the scaffold here, while surface and menu share its grey. In the light
// table surface, card and menu are white on a slightly darker scaffold.
constexpr Greys kDark{0xFF2B2B2B, 0xFF2B2B2B, 0xFF3B3B3B, 0xFFFFFFFF,
                      0xFFBEBEBE, 0xFF525252, 0xFF3E3E3E, 0xFF2B2B2B};

// The order of steps matters: many values are read back from the scheme or from fields of the
// theme set a few lines earlier.
ThemeData build(const QColor& primary, bool dark) {
    const Greys& g = dark ? kDark : kLight;
    // Starts from a full tonal scheme, so roles not overwritten below, such as inversePrimary,
    // still come from the primary colour.
    ColorScheme s = SchemeTonalSpot::build(primary.rgba(), dark);
    s.primary = primary;
    s.onPrimary = ColorX::contrastColor(primary);
    // The container is a darker primary on dark grounds and a lighter one on light grounds. Its
    // text colour is then chosen against the container, not against the primary, so the container
    // has to be set first.
    s.primaryContainer = ColorX::scale(primary, dark ? -0.4 : 0.75);
    s.onPrimaryContainer = ColorX::contrastColor(s.primaryContainer);
    s.primaryFixed = primary;
    s.surfaceTint = primary;
    // The desktop red is too dark to read on the dark grounds: lightened there.
    s.error = dark ? ColorX::scale(QColor::fromRgba(VerdelTheme::errorColor), 0.25)
                   : QColor::fromRgba(VerdelTheme::errorColor);
    s.onError = QColor(0xFFFFFFFFu);
    s.background = QColor::fromRgba(g.scaffold);
    s.onBackground = QColor::fromRgba(g.onSurface);
    s.surface = QColor::fromRgba(g.surface);
    s.onSurface = QColor::fromRgba(g.onSurface);
    s.surfaceVariant = QColor::fromRgba(g.card);
    s.onSurfaceVariant = QColor::fromRgba(g.onSurfaceVariant);
    s.outline = QColor::fromRgba(g.outline);
    s.outlineVariant = QColor::fromRgba(g.divider);
    // The inverse pair comes from the opposite table: a light theme gets 0xFF2B2B2B with white
    // text, a dark one gets white with 0xFF262626. The snack bar below uses this pair.
    s.inverseSurface = QColor::fromRgba(dark ? kLight.surface : kDark.surface);
    s.onInverseSurface = QColor::fromRgba(dark ? kLight.onSurface : kDark.onSurface);

    ThemeData t;
    t.family = ThemeFamily::verdel;
    // The theme takes a copy, so the scheme must be complete here; a later change to s would not
    // reach it.
    t.colorScheme = s;
    t.textTheme = TextTheme::create(s.onSurface);
    t.iconSize = 20;
    t.iconColor = s.onSurface;
    t.scaffoldBackground = QColor::fromRgba(g.scaffold);
    t.dividerColor = QColor::fromRgba(g.divider);
    t.cardColor = QColor::fromRgba(g.card);
    t.cardElevation = 0;
    // Many states below are the text colour at a small alpha. That one rule tints towards
    // near-black in the light theme and towards white in the dark one, and lets the ground show
    // through.
    t.disabledColor = ColorX::withAlpha(s.onSurface, 0.38);

    t.buttonRadius = 6;
    t.buttonHeight = 36;
    t.outlinedButtonBackground = Qt::transparent;
    t.outlinedButtonBorder = ColorX::withAlpha(s.onSurface, dark ? 0.2 : 0.25);
    t.elevatedButtonBackground = primary;
    t.elevatedButtonForeground = s.onPrimary;
    t.iconButtonColor = s.onSurface;
    t.iconButtonDisabledColor = t.disabledColor;
    t.iconButtonSelectedBackground = ColorX::withAlpha(s.onSurface, 0.1);

    t.inputFill = ColorX::withAlpha(s.onSurface, dark ? 0.08 : 0.04);
    t.inputHoverFill = ColorX::scale(t.inputFill, 0.1);
    t.inputBorder = Qt::transparent;
    t.inputHoverBorder = Qt::transparent;
    t.inputFocusBorder = primary;
    t.inputRadius = 6;

    t.menuBackground = QColor::fromRgba(g.menu);
    t.menuBorder = ColorX::withAlpha(s.onSurface, dark ? 0.15 : 0.2);
    t.menuRadius = 8;
    t.popupMenuRadius = 8;
    t.dialogBackground = QColor::fromRgba(g.menu);
    // The explicit QColor gives both branches the same type, as the conditional operator needs.
    // Only the dark theme draws a visible dialog outline.
    t.dialogBorder = dark ? ColorX::withAlpha(QColor(0xFFFFFFFFu), 0.1) : QColor(Qt::transparent);
    t.dialogRadius = 12;
    t.bottomSheetBorder = t.dialogBorder;

    t.snackBarBackground = s.inverseSurface;
    t.snackBarForeground = s.onInverseSurface;
    // The seed's own tone can sit right on the snack bar's (a navy seed on the dark bar), so the
    // action takes the tonal palette's inverse primary, made for that surface.
    t.snackBarAction = s.inversePrimary;
    t.progressTrack = ColorX::withAlpha(primary, 0.3);
    t.sliderInactive = ColorX::withAlpha(s.onSurface, 0.2);
    t.sliderOverlay = ColorX::withAlpha(primary, 0.3);
    t.listTileIcon = s.onSurface;
    t.listTileSelectedText = s.onSurface;
    t.listTileSelectedBackground = ColorX::withAlpha(s.onSurface, dark ? 0.07 : 0.06);
    t.indicatorColor = ColorX::withAlpha(s.onSurface, 0.1);
    t.drawerBorder = t.dividerColor;
    t.checkBoxRadius = 4;

    t.chip.selectedColor = ColorX::withAlpha(primary, 0.2);
    t.chip.checkmarkColor = s.onSurface;
    t.chip.labelStyle = TextStyle{14, 400, s.onSurface, 1.08};
    t.chip.secondaryLabelStyle = TextStyle{14, 500, s.onSurface, 1.08};
    t.chip.selectedBorder = ColorX::withAlpha(primary, 0.5);
    // Shares the outlined button's border, so that field must already be set.
    t.chip.unselectedBorder = t.outlinedButtonBorder;
    t.chip.disabledBorder = ColorX::withAlpha(s.onSurface, 0.1);
    return t;
}

}  // namespace

ThemeData VerdelTheme::light(const QColor& primary) {
    return build(primary, false);
}
ThemeData VerdelTheme::dark(const QColor& primary) {
    return build(primary, true);
}

// For a theme fresh from light() or dark() these assignments give the values it already has. They
// matter when the scheme's onSurface or the disabled colour was changed in between, since the
// dependent fields are derived again.
ThemeData VerdelTheme::verdelLightWithTweaks(ThemeData theme) {
    theme.textTheme = TextTheme::create(theme.colorScheme.onSurface);
    theme.iconSize = 20;
    theme.iconButtonDisabledColor = theme.disabledColor;
    theme.iconButtonColor = theme.colorScheme.onSurface;
    theme.iconButtonSelectedBackground = ColorX::withAlpha(theme.colorScheme.onSurface, 0.1);
    return theme;
}

ThemeData VerdelTheme::verdelDarkWithTweaks(ThemeData theme) {
    theme = verdelLightWithTweaks(std::move(theme));
    // Only the theme's own fields are darkened. The scheme's background and surfaceVariant keep
    // the table's greys, so code that reads those sees the lighter values.
    theme.scaffoldBackground = ColorX::scale(theme.scaffoldBackground, -0.35);
    theme.cardColor = ColorX::scale(theme.cardColor, -0.2);
    // White at alpha 0x13, 19 of 255 or about 7 percent. The drawer border was copied from the
    // divider colour in build and keeps the table's grey.
    theme.dividerColor = QColor::fromRgba(0x13FFFFFFu);
    theme.dividerSpace = 1;
    theme.dividerThickness = 0;
    return theme;
}
