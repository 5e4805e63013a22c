/*
 * Builds the dark and light themes from one seed colour. A tonal-spot scheme is generated first,
 * then its surfaces, outline and text roles are replaced with neutral tones, and fromScheme
 * derives every widget colour from the result. Brightness is carried by the scheme's isDark, which
 * chooses most of the scaling amounts. Because those amounts are relative to the scheme's roles, a
 * change to a surface or outline shifts many widget colours with it.
 */
#include "common/view/theme/halcyon_theme.h"

#include "common/util/color/scheme_tonal_spot.h"
#include "common/view/theme/color_x.h"

namespace {

const QColor kWhite(0xFFFFFFFFu);
const QColor kBlack(0xFF000000u);

// A saturation amount of -1 removes all colour and keeps the HSL lightness.
QColor greyed(const QColor& c) {
    return ColorX::scale(c, 0, -1.0);
}

QColor menuBg(const ColorScheme& s) {
    return s.isDark ? HalcyonTheme::darkMenuBase() : kWhite;
}

QColor dividerColor(const ColorScheme& s) {
    // Moves the line towards the page in both modes: darker on dark, lighter on light. The light
    // outline at lightness 0.7 becomes about 0.79.
    return ColorX::scale(s.outline, s.isDark ? -0.4 : 0.3);
}

}  // namespace

QColor HalcyonTheme::darkBase() {
    // 9% of the way from black to white: 0.09 × 255 rounds to 23 in each channel. Built once, on
    // the first call.
    static const QColor c = ColorX::scale(kBlack, 0.09);
    return c;
}

QColor HalcyonTheme::darkMenuBase() {
    // Slightly darker than the page, 18 in each channel against 23, so menus and dialogs sit below
    // the surface tone.
    static const QColor c = ColorX::scale(kBlack, 0.07);
    return c;
}

ColorScheme HalcyonTheme::lightScheme(const QColor& seed) {
    // The generated scheme must come first: the lines below overwrite some roles and read others,
    // such as onSurface, to grey them.
    ColorScheme s = SchemeTonalSpot::build(seed.rgba(), false);
    s.surface = kWhite;
    s.surfaceTint = kWhite;
    s.inverseSurface = darkBase();
    s.onInverseSurface = kWhite;
    s.outline = ColorX::scale(kWhite, -0.3);
    s.onSurface = greyed(s.onSurface);
    s.onSurfaceVariant = greyed(s.onSurfaceVariant);
    return s;
}

// Mirrors lightScheme with the neutral dark ground, and sets background as well, so that it
// matches the surface.
ColorScheme HalcyonTheme::darkScheme(const QColor& seed) {
    ColorScheme s = SchemeTonalSpot::build(seed.rgba(), true);
    s.surface = darkBase();
    s.surfaceTint = darkBase();
    s.background = darkBase();
    s.inverseSurface = kWhite;
    s.onInverseSurface = darkBase();
    // Lifts the outline 28% of the way to white, from 23 to 88 in each channel.
    s.outline = ColorX::scale(darkBase(), 0.28);
    s.onSurface = greyed(s.onSurface);
    s.onSurfaceVariant = greyed(s.onSurfaceVariant);
    return s;
}

// Reads nothing but the scheme, so it also serves schemes not made from a seed. Some fields are
// derived from ones set earlier in t, such as inputHoverFill from inputFill and drawerBorder from
// dividerColor, so their order matters.
ThemeData HalcyonTheme::fromScheme(const ColorScheme& s) {
    const bool dark = s.isDark;
    // A pure black or white primary would leave selections tinted with it hard to tell apart, so
    // selected list tiles and chips take other roles in that case.
    const bool bw = ColorX::isBlackOrWhite(s.primary);
    ThemeData t;
    t.family = ThemeFamily::seedColor;
    t.colorScheme = s;
    t.textTheme = TextTheme::create(s.onSurface);

    t.iconSize = iconSize;
    t.iconColor = s.onSurface;
    t.scaffoldBackground = s.surface;
    t.dividerColor = dividerColor(s);
    t.dividerThickness = 1;
    t.dividerSpace = 1;
    // Cards step away from the page in the direction that stays visible: 23 rises to 35 on dark,
    // 255 falls to 240 on light.
    t.cardColor = ColorX::scale(s.surface, dark ? 0.05 : -0.06);
    t.disabledColor = ColorX::withAlpha(s.onSurface, 0.38);

    t.buttonRadius = buttonRadius;
    t.buttonHeight = buttonHeight;
    t.outlinedButtonBackground = ColorX::withAlpha(s.primary, 0.03);
    t.outlinedButtonBorder = ColorX::withAlpha(s.primary, 0.4);
    t.elevatedButtonBackground = s.primary;
    // The primary can be light or dark whatever the mode, so the label colour follows its
    // luminance.
    t.elevatedButtonForeground = ColorX::contrastColor(s.primary);
    t.iconButtonColor = s.onSurface;
    t.iconButtonDisabledColor = ColorX::withAlpha(s.onSurface, 0.7);
    t.iconButtonSelectedBackground = ColorX::withAlpha(s.onSurface, 0.1);

    t.inputFill = ColorX::scale(s.surface, dark ? 0.03 : -0.07);
    t.inputHoverFill = t.inputFill;
    t.inputBorder = ColorX::scale(s.outline, dark ? 0.1 : 0.0);
    t.inputHoverBorder = s.primary;
    t.inputFocusBorder = s.primary;
    t.inputRadius = 6;

    t.menuBackground = menuBg(s);
    t.menuBorder = ColorX::withAlpha(s.onSurface, dark ? 0.2 : 0.3);
    t.menuRadius = 8;
    t.popupMenuRadius = 10;
    t.dialogBackground = menuBg(s);
    // Light dialogs get a transparent border, not an invalid colour.
    t.dialogBorder = dark ? ColorX::withAlpha(kWhite, 0.2) : QColor(Qt::transparent);
    t.dialogRadius = 10;
    t.bottomSheetBorder = dark ? ColorX::withAlpha(kWhite, 0.05) : QColor(Qt::transparent);

    t.snackBarBackground = s.inverseSurface;
    t.snackBarForeground = s.onInverseSurface;
    // The snack bar uses the inverse surface, white in the dark theme and dark in the light one,
    // so the action colour is darkened on dark and lightened on light.
    t.snackBarAction = ColorX::scale(s.primary, dark ? -0.5 : 0.2, 0.5);
    t.progressTrack = ColorX::withAlpha(s.primary, 0.4);
    t.sliderInactive = ColorX::withAlpha(s.primary, 0.5);
    t.sliderOverlay = ColorX::withAlpha(s.primary, dark ? 0.7 : 0.4);
    t.listTileIcon = ColorX::withAlpha(s.onSurface, 0.8);
    t.listTileSelectedText = bw ? s.onInverseSurface : s.onSurface;
    t.listTileSelectedBackground =
        bw ? s.inverseSurface : ColorX::withAlpha(s.onSurface, dark ? 0.035 : 0.04);
    t.indicatorColor = ColorX::withAlpha(t.dividerColor, 0.8);
    t.drawerBorder = dark ? t.dividerColor : QColor(Qt::transparent);
    t.checkBoxRadius = 3;

    // Chips: black or white primaries switch to the inverse-surface colours.
    const QColor base = bw ? s.inverseSurface : s.primary;
    const QColor contrast = bw ? s.onInverseSurface : s.onSurface;
    // Normal primaries give a 40% tint under the usual text colour; black or white ones give a
    // solid inverse surface, which needs the inverse text colour from contrast.
    t.chip.selectedColor = ColorX::withAlpha(base, bw ? 1.0 : 0.4);
    t.chip.checkmarkColor = contrast;
    t.chip.labelStyle = TextStyle{14, 400, s.onSurface, 1.08};
    t.chip.secondaryLabelStyle = TextStyle{14, bw ? 700 : 400, contrast, 1.08};
    t.chip.selectedBorder = ColorX::withAlpha(base, bw ? 1.0 : 0.1);
    // These two borders use the fainter 30% of outlineVariant for black or white primaries;
    // otherwise the outline is full when enabled and 70% when disabled.
    const QColor unselected = bw ? s.outlineVariant : s.outline;
    t.chip.unselectedBorder = ColorX::withAlpha(unselected, bw ? 0.3 : 1.0);
    t.chip.disabledBorder = ColorX::withAlpha(unselected, bw ? 0.3 : 0.7);
    return t;
}

std::pair<ThemeData, ThemeData> HalcyonTheme::halcyonTheme(const QColor& seed) {
    // The dark theme comes first in the pair; callers that unpack it depend on this order.
    return {fromScheme(darkScheme(seed)), fromScheme(lightScheme(seed))};
}
