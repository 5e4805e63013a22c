/*
 * Translates a theme into the two forms Qt widgets understand: a QPalette and one application-wide
 * style sheet. The sheet is built in sections, each a raw string whose numbered markers are filled
 * with colours and sizes from the theme. Widgets choose a look through dynamic properties such as
 * "variant" or "chip", or through object names. ThemeController compares the resulting text with
 * the last one applied, so equal themes must give equal text.
 */
#include "common/view/theme/theme_palette.h"

#include "common/view/theme/color_x.h"

using namespace Qt::StringLiterals;

// Roles without a counterpart in the theme are derived: Light and Midlight from the card colour,
// Dark from the outline.
QPalette ThemePalette::palette(const ThemeData& t) {
    const auto& s = t.colorScheme;
    QPalette p;
    // Writes the active, inactive and disabled groups at once, so anything specific to one group
    // has to be set afterwards.
    auto set = [&p](QPalette::ColorRole role, const QColor& c) {
        p.setColor(QPalette::All, role, c);
    };
    set(QPalette::Window, t.scaffoldBackground);
    set(QPalette::WindowText, s.onSurface);
    set(QPalette::Base, s.surface);
    set(QPalette::AlternateBase, t.cardColor);
    set(QPalette::Text, s.onSurface);
    set(QPalette::Button, t.cardColor);
    set(QPalette::ButtonText, s.onSurface);
    set(QPalette::BrightText, s.onPrimary);
    set(QPalette::Highlight, s.primary);
    set(QPalette::HighlightedText, s.onPrimary);
    set(QPalette::Link, s.primary);
    set(QPalette::LinkVisited, s.primary);
    set(QPalette::PlaceholderText, ColorX::withAlpha(s.onSurfaceVariant, 0.8));
    set(QPalette::ToolTipBase, s.inverseSurface);
    set(QPalette::ToolTipText, s.onInverseSurface);
    set(QPalette::Light, ColorX::scale(t.cardColor, 0.2));
    set(QPalette::Midlight, ColorX::scale(t.cardColor, 0.1));
    set(QPalette::Mid, s.outline);
    set(QPalette::Dark, ColorX::scale(s.outline, -0.2));
    set(QPalette::Shadow, s.shadow);
    // Must follow the general roles above, which would otherwise overwrite the disabled colours
    // again.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, t.disabledColor);
    p.setColor(QPalette::Disabled, QPalette::Highlight, ColorX::withAlpha(s.onSurface, 0.12));
    return p;
}

// Rule order matters throughout: an attribute selector and a pseudo-state weigh the same, and
// between rules of equal weight the later one wins.
QString ThemePalette::styleSheet(const ThemeData& t) {
    const auto& s = t.colorScheme;
    auto c = [](const QColor& color) { return ColorX::css(color); };
    const bool verdel = t.family == ThemeFamily::verdel;
    // The desktop family writes button labels in the plain text colour, the seed-colour family in
    // the primary colour.
    const QColor textButtonColor = verdel ? s.onSurface : s.primary;
    const QColor outlinedText = verdel ? s.onSurface : s.primary;
    // Translucent, so one colour works over whatever background lies beneath the button.
    const QColor hover = ColorX::withAlpha(s.onSurface, 0.06);
    const QColor pressed = ColorX::withAlpha(s.onSurface, 0.12);
    // A filled button needs an opaque hover colour, since the hover background replaces its fill:
    // it is shifted by 0.08 in a dark theme and by -0.08 in a light one.
    const QColor elevatedHover = ColorX::scale(t.elevatedButtonBackground, s.isDark ? 0.08 : -0.08);
    const int iconButton = verdel ? 36 : 42;

    QString css;
    // Each arg call fills the lowest markers still open: the four colours take %1 to %4, the
    // radius %5, the height %6 and the last three colours %7 to %9. A new marker therefore means
    // renumbering and keeping the calls in step.
    css +=
        uR"(
QMainWindow, QDialog#Scaffold { background: %1; }
QToolTip { background: %2; color: %3; border: none; border-radius: 4px; padding: 4px 8px; }
QPushButton { background: transparent; color: %4; border: none; border-radius: %5px;
  min-height: %6px; padding: 0px 16px; }
QPushButton:hover { background: %7; }
QPushButton:pressed { background: %8; }
QPushButton:disabled { color: %9; }
)"_s.arg(c(t.scaffoldBackground), c(s.inverseSurface), c(s.onInverseSurface), c(textButtonColor))
            .arg(t.buttonRadius)
            .arg(t.buttonHeight)
            .arg(c(hover), c(pressed), c(t.disabledColor));
    // These rules come after the plain button's and outweigh its hover and disabled rules, so each
    // variant states its own. The first call fills %1 to %10, which leaves %11 for the second.
    css +=
        uR"(
QPushButton[variant="outlined"] { background: %1; border: 1px solid %2; color: %3; }
QPushButton[variant="outlined"]:hover { background: %4; }
QPushButton[variant="outlined"]:disabled { border-color: %5; color: %5; }
QPushButton[variant="outlinedError"] { background: transparent; border: 1px solid %6; color: %6; }
QPushButton[variant="outlinedError"]:hover { background: %11; }
QPushButton[variant="outlinedError"]:disabled { border-color: %5; color: %5; }
QPushButton[variant="elevated"], QPushButton[variant="filled"] { background: %7; color: %8; }
QPushButton[variant="elevated"]:hover, QPushButton[variant="filled"]:hover { background: %9; }
QPushButton[variant="elevated"]:disabled, QPushButton[variant="filled"]:disabled { background: %10; color: %5; }
QPushButton[variant="outlined"], QPushButton[variant="outlinedError"], QPushButton[variant="elevated"],
  QPushButton[variant="filled"] { min-width: 32px; }
)"_s.arg(c(t.outlinedButtonBackground), c(t.outlinedButtonBorder), c(outlinedText), c(hover),
         c(t.disabledColor), c(s.error), c(t.elevatedButtonBackground),
         c(t.elevatedButtonForeground), c(elevatedHover), c(ColorX::withAlpha(s.onSurface, 0.12)))
            .arg(c(ColorX::withAlpha(s.error, 0.08)));
    // Padding and minimum height undo what the plain button rule sets. Checked stands after hover,
    // so a selected chip keeps its colour under the mouse; disabled stands last and replaces
    // border and text but not the selected background.
    css +=
        uR"(
QPushButton[chip="true"] { background: transparent; border: 1px solid %1; border-radius: %2px;
  color: %3; padding: 0px; min-height: 0px; }
QPushButton[chip="true"]:hover { background: %4; }
QPushButton[chip="true"]:checked { background: %5; border-color: %6; color: %7; }
QPushButton[chip="true"]:disabled { border-color: %8; color: %9; }
)"_s.arg(c(t.chip.unselectedBorder))
            .arg(verdel ? 17 : 8)
            .arg(c(t.chip.labelStyle.color), c(hover), c(t.chip.selectedColor),
                 c(t.chip.selectedBorder), c(t.chip.secondaryLabelStyle.color),
                 c(t.chip.disabledBorder), c(t.disabledColor));
    // Half the side as radius makes a circle: 42 gives 21, 36 gives 18. A flat button drops the
    // minimum size.
    css +=
        uR"(
QToolButton { background: transparent; border: none; border-radius: %1px; color: %2;
  min-width: %3px; min-height: %3px; padding: 0px; }
QToolButton:hover { background: %4; }
QToolButton:pressed { background: %5; }
QToolButton:checked { background: %6; }
QToolButton[flat="true"] { min-width: 0px; min-height: 0px; }
)"_s.arg(iconButton / 2)
            .arg(c(t.iconButtonColor))
            .arg(iconButton)
            .arg(c(hover), c(pressed), c(t.iconButtonSelectedBackground));
    // The focus border is one pixel thicker and the padding one smaller, so the text stays put: 1
    // + 15 equals 2 + 14. The material height is 36 plus two border pixels, the 38 that
    // createMaterialDecoration fixes, and the radius 19 is half of it. Its focus rule is repeated
    // because its own border rule would otherwise win.
    css +=
        uR"(
QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;
  padding: 0px 15px; min-height: 36px; selection-background-color: %5; selection-color: %6; }
QLineEdit:hover { border: 1px solid %7; background: %8; }
QLineEdit:focus { border: 2px solid %9; padding: 0px 14px; }
QLineEdit[decoration="material"] { border-radius: 19px; border: 1px solid %10; min-height: 36px; max-height: 38px; }
QLineEdit[decoration="material"]:focus { border: 2px solid %9; }
)"_s.arg(c(t.inputFill), c(s.onSurface), c(t.inputBorder))
            .arg(t.inputRadius)
            .arg(c(ColorX::withAlpha(s.primary, 0.4)), c(s.onSurface), c(t.inputHoverBorder),
                 c(t.inputHoverFill), c(t.inputFocusBorder), c(s.outline));
    // Negative margins let the handle overhang the groove: 4 + 5 + 5 gives its 14 pixels. On hover
    // the 4 pixel border makes it 22, so the margins grow to 9 across and 4 along to keep it
    // centred. A vertical slider fills its add-page, the part below the handle. The progress bar's
    // text is transparent to hide the percentage.
    css +=
        uR"(
QCheckBox { color: %1; spacing: 8px; }
QCheckBox::indicator { width: 18px; height: 18px; border-radius: %2px; border: 2px solid %3; background: transparent; }
QCheckBox::indicator:checked { background: %4; border-color: %4; }
QCheckBox::indicator:disabled { border-color: %5; }
QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: %6; }
QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: %4; }
QSlider::handle:horizontal { width: 14px; height: 14px; margin: -5px 0px; border-radius: 7px; background: %4; }
QSlider::handle:horizontal:hover { border: 4px solid %7; margin: -9px -4px; }
QSlider::groove:vertical { width: 4px; border-radius: 2px; background: %6; }
QSlider::add-page:vertical { width: 4px; border-radius: 2px; background: %4; }
QSlider::handle:vertical { width: 14px; height: 14px; margin: 0px -5px; border-radius: 7px; background: %4; }
QSlider::handle:vertical:hover { border: 4px solid %7; margin: -4px -9px; }
QSlider::sub-page:horizontal:disabled, QSlider::add-page:vertical:disabled, QSlider::handle:disabled { background: %5; }
QProgressBar { background: %8; border: none; border-radius: 2px; max-height: 4px; text-align: center; color: transparent; }
QProgressBar::chunk { background: %4; border-radius: 2px; }
)"_s.arg(c(s.onSurface))
            .arg(t.checkBoxRadius)
            .arg(c(s.onSurfaceVariant), c(s.primary), c(t.disabledColor), c(t.sliderInactive),
                 c(t.sliderOverlay), c(t.progressTrack));
    // A selection background with alpha below 20 of 255 would hardly show in a menu, so the hover
    // colour takes its place; a transparent one does so, an alpha of 20 is kept. Zero-sized
    // add-line and sub-line remove the scroll bar's arrow buttons.
    css +=
        uR"(
QMenu { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: 4px; }
QMenu::item { padding: 8px 16px; border-radius: 6px; min-height: 24px; }
QMenu::item:selected { background: %5; }
QMenu::item:disabled { color: %6; }
QMenu::separator { height: 1px; background: %7; margin: 4px 8px; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px; }
QScrollBar::handle { background: %8; border-radius: 4px; min-height: 24px; min-width: 24px; margin: 2px; }
QScrollBar::handle:hover { background: %9; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QAbstractItemView { border: none; }
QScrollArea { background: transparent; border: none; }
)"_s.arg(c(t.menuBackground), c(s.onSurface), c(t.menuBorder))
            .arg(t.popupMenuRadius)
            .arg(
                c(t.listTileSelectedBackground.alpha() < 20 ? hover : t.listTileSelectedBackground),
                c(t.disabledColor), c(t.dividerColor), c(ColorX::withAlpha(s.onSurface, 0.25)),
                c(ColorX::withAlpha(s.onSurface, 0.4)));
    // Frame shapes 4 and 5 are QFrame's HLine and VLine. A divider thickness of 0 means a hairline
    // and becomes 1 pixel, as a height of 0 would hide it; minimum and maximum share the value to
    // fix the height.
    css +=
        uR"(
QFrame[divider="true"] { background: %1; border: none; min-height: %2px; max-height: %2px; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { background: %1; border: none; }
QFrame[card="true"] { background: %3; border-radius: 12px; }
QFrame#Toast { background: %4; border-radius: 8px; }
QFrame#Toast QLabel { color: %5; }
QFrame#Toast QPushButton { color: %6; }
ModalOverlay > QWidget, QFrame#ModalDialogBody { background: %7; border: 1px solid %8; border-radius: %9px; }
QFrame#BottomSheetBody { background: %7; border: 1px solid %10; border-radius: 12px; }
QLabel[error="true"] { color: %11; }
QLabel { background: transparent; }
)"_s.arg(c(t.dividerColor))
            .arg(t.dividerThickness <= 0 ? 1 : qRound(t.dividerThickness))
            .arg(c(t.cardColor), c(t.snackBarBackground), c(t.snackBarForeground),
                 c(t.snackBarAction), c(t.dialogBackground), c(t.dialogBorder))
            .arg(t.dialogRadius)
            .arg(c(t.bottomSheetBorder), c(s.error));
    return css;
}
