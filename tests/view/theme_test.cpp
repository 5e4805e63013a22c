/*
 * Checks colour arithmetic, the choice of a theme from its inputs, the two theme families built
 * from a seed, and the controller that puts the result on the running application. Most tests are
 * pure: they pass a seed or a ThemeInputs and compare exact colours. The controller tests touch
 * state shared by the whole process, namely the service registry and the application's palette and
 * style sheet, so they register a controller before reading ThemeController::current() and reset
 * the registry or clear the sheet before they end. The last test follows a new seed through to the
 * pixels of a button's icon.
 */
#include "common/view/theme/color_x.h"
#include "common/view/theme/halcyon_theme.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/theme/theme_palette.h"
#include "common/view/theme/theme_selection.h"
#include "common/view/theme/verdel_theme.h"
#include "platform/service_registry.h"
#include "support/registered.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Packs a colour as 0xAARRGGBB with 8 bits per channel. QColor's own == also compares the colour
// model and the 16-bit channels, so a value worked out in HSL may differ from a literal that looks
// the same.
QRgb argb(const QColor& c) {
    return c.rgba();
}
// Alpha plays no part, so a translucent grey counts too.
bool isGrey(const QColor& c) {
    return c.red() == c.green() && c.green() == c.blue();
}

TEST(ColorXScale, FollowsTheHslRuleWithHalfAwayRounding) {
    // Black has lightness 0, so going 0.09 of the way to 1 gives 0.09 * 255 = 22.95, which rounds
    // to 0x17.
    EXPECT_EQ(argb(ColorX::scale(QColor(0xFF000000u), 0.09)), 0xFF171717u);  // 23
    EXPECT_EQ(argb(ColorX::scale(QColor(0xFFFFFFFFu), -0.3)), 0xFFB3B3B3u);  // 178.5 -> 179
    // 0.07 * 255 = 17.85 rounds to 18, the grey that the dark Halcyon menu is expected to have
    // further down.
    EXPECT_EQ(argb(ColorX::scale(QColor(0xFF000000u), 0.07)), 0xFF121212u);
    // Lightness 0 never gains saturation.
    EXPECT_TRUE(isGrey(ColorX::scale(QColor(0xFF000000u), 0.5, 1.0)));
    // Alpha is kept; saturation -1 leaves a grey of the same lightness.
    const QColor half = ColorX::scale(QColor::fromRgba(0x80FF0000u), 0, -1.0);
    EXPECT_EQ(half.alpha(), 0x80);
    EXPECT_TRUE(isGrey(half));
    // Pure red has its highest channel at 1 and its lowest at 0, so the lightness is (1 + 0) / 2
    // and the grey is 127.5, rounded up.
    EXPECT_EQ(half.red(), 128);  // lightness 0.5
    // Positive moves towards 1, negative towards 0, by that fraction.
    EXPECT_EQ(argb(ColorX::scale(QColor(0xFF808080u), 0.5)), 0xFFC0C0C0u);
    // From 128, half the way up is 128 + 127 / 2 = 191.5, rounded to 0xC0 above; half the way down
    // is 64, or 0x40.
    EXPECT_EQ(argb(ColorX::scale(QColor(0xFF808080u), -0.5)), 0xFF404040u);
}

TEST(ThemeColours, BlendAlphabetAndContrast) {
    EXPECT_EQ(argb(blendColor(QColor(0xFF112233u), QColor(0xFFFFFFFFu), 0)), 0xFF112233u);
    EXPECT_EQ(argb(blendColor(QColor(0xFF112233u), QColor(0xFFFFFFFFu), 1)), 0xFFFFFFFFu);
    // The ends of the range return one input untouched, while the middle is 127.5 per channel and
    // rounds up to 0x80.
    EXPECT_EQ(argb(blendColor(QColor(0xFF000000u), QColor(0xFFFFFFFFu), 0.5)), 0xFF808080u);

    const QColor fallback(0xFF123456u);
    EXPECT_EQ(argb(getAlphabetColor(QString())), 0xFF000000u);
    // The fallback answers for a first character that is no plain Latin letter: a digit here, an
    // accented capital in the next line.
    EXPECT_EQ(argb(getAlphabetColor(QStringLiteral("1abc"), fallback)), 0xFF123456u);
    EXPECT_EQ(argb(getAlphabetColor(QStringLiteral("Ölund"), fallback)), 0xFF123456u);
    // A lower-case and an upper-case initial both find a colour, so callers need not change the
    // case of a name first.
    EXPECT_EQ(argb(getAlphabetColor(QStringLiteral("zebra"))), 0xFFFF6E40u);
    EXPECT_EQ(argb(getAlphabetColor(QStringLiteral("Abba"))), 0xFFF44336u);

    // Yellow is far on the bright side of the boundary and takes black text; the dark blue below
    // is far on the other side and takes white.
    EXPECT_EQ(argb(ColorX::contrastColor(QColor(0xFFFFEB3Bu))), 0xFF000000u);
    EXPECT_EQ(argb(ColorX::contrastColor(QColor(0xFF3F51B5u))), 0xFFFFFFFFu);
    // Around the (L + 0.05)^2 > 0.15 boundary: L = 0.337; grey 156 is L 0.332, 158 is 0.341.
    EXPECT_EQ(argb(ColorX::contrastColor(QColor(156, 156, 156))), 0xFFFFFFFFu);
    EXPECT_EQ(argb(ColorX::contrastColor(QColor(158, 158, 158))), 0xFF000000u);
}

TEST(ThemeSelectionRules, SeedModeAndFamily) {
    const QColor player(0xFF00AA00u), accent(0xFF0000AAu);
    // One set of inputs is filled step by step, so each expectation shows a new source winning
    // over those already there: the default seed, then the system accent, the custom colour and
    // the player colour.
    ThemeInputs in;
    EXPECT_EQ(argb(ThemeSelection::seed(in)), ThemeSelection::defaultSeed);
    in.systemAccent = accent;
    EXPECT_EQ(ThemeSelection::seed(in), accent);
    // Custom colour chosen but none stored: the accent.
    in.useCustomThemeColor = true;
    EXPECT_EQ(ThemeSelection::seed(in), accent);
    // Alpha comes from the top byte.
    in.customThemeColor = 0x80FF0000LL;
    EXPECT_EQ(argb(ThemeSelection::seed(in)), 0x80FF0000u);
    // "usePlayerColor" unset counts as true and wins over the custom colour.
    in.playerColor = player;
    EXPECT_EQ(ThemeSelection::seed(in), player);
    in.usePlayerColor = false;
    // The player colour is still set at this point. Switching its use off is enough to bring the
    // stored custom colour back.
    EXPECT_EQ(argb(ThemeSelection::seed(in)), 0x80FF0000u);

    struct Case {
        std::optional<int> index;
        bool systemDark;
        bool dark;
    };
    // Index 1 means light and 2 means dark, each paired with the opposite system setting so that
    // merely following the system would fail. The other rows, unset, 0 and the out-of-range 7 and
    // -1, expect the system's own value.
    for (const Case& c : {Case{{}, true, true}, Case{0, false, false}, Case{1, true, false},
                          Case{2, false, true}, Case{7, true, true}, Case{-1, false, false}}) {
        ThemeInputs m;
        m.themeIndex = c.index;
        m.systemIsDark = c.systemDark;
        // The -99 only labels the unset row in a failure message, where -1 would be mistaken for
        // the last row.
        EXPECT_EQ(ThemeSelection::isDark(m), c.dark) << c.index.value_or(-99);
    }
    ThemeInputs v;
    EXPECT_EQ(ThemeSelection::theme(v).family, ThemeFamily::seedColor);
    v.useVerdelTheme = true;
    EXPECT_EQ(ThemeSelection::theme(v).family, ThemeFamily::verdel);
}

TEST(HalcyonThemeFamily, OverridesTheGeneratedSchemes) {
    // The colours fixed below must come out the same whatever the seed, hence strong seeds of
    // quite different hues.
    for (QRgb seed : {0xFFFF0000u, 0xFFED3C63u, 0xFF0000FFu, 0xFF00FF88u}) {
        // The pair holds the dark theme first. The isDark checks below catch a swap of the two.
        const auto [dark, light] = HalcyonTheme::halcyonTheme(QColor::fromRgba(seed));
        const auto& ls = light.colorScheme;
        const auto& ds = dark.colorScheme;
        EXPECT_FALSE(ls.isDark);
        EXPECT_TRUE(ds.isDark);
        EXPECT_EQ(argb(ls.surface), 0xFFFFFFFFu);
        EXPECT_EQ(argb(ls.surfaceTint), 0xFFFFFFFFu);
        EXPECT_EQ(argb(ls.inverseSurface), 0xFF171717u);
        EXPECT_EQ(argb(ls.onInverseSurface), 0xFFFFFFFFu);
        // 0xB3 is also what white gives when scaled by -0.3: 0.7 * 255 = 178.5, rounded up.
        EXPECT_EQ(argb(ls.outline), 0xFFB3B3B3u);
        EXPECT_EQ(argb(ds.surface), 0xFF171717u);
        EXPECT_EQ(argb(ds.background), 0xFF171717u);
        EXPECT_EQ(argb(ds.inverseSurface), 0xFFFFFFFFu);
        EXPECT_EQ(argb(ds.onInverseSurface), 0xFF171717u);
        EXPECT_EQ(argb(ds.outline), 0xFF585858u);  // 23 lightened by 0.28 -> 88
        // The generated background stays in light, on-surface texts are grey even for red.
        EXPECT_NE(argb(ls.background), 0xFFFFFFFFu);
        for (const QColor& c :
             {ls.onSurface, ls.onSurfaceVariant, ds.onSurface, ds.onSurfaceVariant})
            EXPECT_TRUE(isGrey(c)) << std::hex << seed;
        EXPECT_EQ(light.scaffoldBackground, ls.surface);
        // The dark menu is a step darker than the dark surface, 18 against 23, while in light both
        // are white.
        EXPECT_EQ(argb(dark.menuBackground), 0xFF121212u);
        EXPECT_EQ(argb(light.menuBackground), 0xFFFFFFFFu);
        // The surface is white here, so the card is 0.94 * 255 = 239.7, a grey of 240 that stands
        // off from the page.
        EXPECT_EQ(light.cardColor, ColorX::scale(ls.surface, -0.06));
        // The divider derives from the outline, not from the surface: 88 * 0.6 = 52.8, about grey
        // 53.
        EXPECT_EQ(dark.dividerColor, ColorX::scale(ds.outline, -0.4));
        EXPECT_EQ(light.iconSize, 20);
        EXPECT_EQ(light.buttonRadius, 21);
    }
}

TEST(HalcyonThemeFamily, BlackOrWhitePrimarySwitchesChipsAndTilesToInverseSurface) {
    ColorScheme s = HalcyonTheme::lightScheme(QColor(0xFF3366CCu));
    const ThemeData coloured = HalcyonTheme::fromScheme(s);
    // With a coloured primary, the selected tile keeps the ordinary text colour and the chip is
    // filled with the primary at alpha 0.4.
    EXPECT_EQ(coloured.listTileSelectedText, s.onSurface);
    EXPECT_EQ(coloured.chip.selectedColor, ColorX::withAlpha(s.primary, 0.4));

    for (QRgb bw : {0xFF000000u, 0xFFFFFFFFu}) {
        // Only the primary changes in the scheme, so each difference from the coloured theme comes
        // from how fromScheme treats a pure black or white primary.
        s.primary = QColor::fromRgba(bw);
        const ThemeData t = HalcyonTheme::fromScheme(s);
        // Text and background have to switch together: onSurface text on an inverseSurface tile
        // would have too little contrast.
        EXPECT_EQ(t.listTileSelectedText, s.onInverseSurface);
        EXPECT_EQ(t.listTileSelectedBackground, s.inverseSurface);
        EXPECT_EQ(t.chip.selectedColor, s.inverseSurface);
        EXPECT_EQ(t.chip.secondaryLabelStyle.weight, 700);
    }
}

TEST(HalcyonThemeFamily, SwitchColoursByStateSet) {
    const auto [dark, light] = HalcyonTheme::halcyonTheme(QColor(0xFF6750A4u));
    const auto& s = light.colorScheme;
    // The states overlap, so their order matters: selected wins over hovered here, and disabled
    // wins over selected below. The designated initialisers must keep the order in which the state
    // struct declares its members.
    EXPECT_EQ(light.switchTrackColor({.selected = true, .hovered = true}), s.primaryContainer);
    EXPECT_EQ(light.switchTrackColor({.hovered = true}), QColor(Qt::transparent));
    EXPECT_EQ(light.switchTrackColor({}), s.surface);
    EXPECT_EQ(light.switchTrackColor({.disabled = true, .selected = true}),
              ColorX::withAlpha(s.onSurface, 0.3));
    EXPECT_EQ(light.switchTrackColor({.selected = true}), s.primaryContainer);
    EXPECT_EQ(light.switchThumbColor({}), s.primary);
    // The two modes take the thumb from different roles of the scheme: primary in light,
    // primaryFixed in dark.
    EXPECT_EQ(dark.switchThumbColor({}), dark.colorScheme.primaryFixed);
    EXPECT_EQ(light.switchThumbColor({.disabled = true}), ColorX::withAlpha(s.onSurface, 0.5));
}

TEST(VerdelThemeFamily, DarkTweaksAndPrimary) {
    const QColor seed = QColor::fromRgba(0x80FF0000u);
    // The untweaked theme is built separately because the tweaks are relative: page and card are
    // compared with the base colours they were darkened from.
    const ThemeData base = VerdelTheme::dark(seed);
    const ThemeData dark = VerdelTheme::verdelDarkWithTweaks(base);
    // White at alpha 0x13, that is 19 of 255 or about 7 percent, so the line takes on the shade of
    // what lies beneath it.
    EXPECT_EQ(argb(dark.dividerColor), 0x13FFFFFFu);
    EXPECT_EQ(dark.dividerThickness, 0);
    EXPECT_EQ(dark.scaffoldBackground, ColorX::scale(base.scaffoldBackground, -0.35));
    EXPECT_EQ(dark.cardColor, ColorX::scale(base.cardColor, -0.2));
    // The desktop family keeps a transparent seed as it is.
    EXPECT_EQ(argb(dark.colorScheme.primary), 0x80FF0000u);
    const ThemeData light = ThemeSelection::lightTheme(ThemeFamily::verdel, seed);
    EXPECT_FALSE(light.colorScheme.isDark);
    EXPECT_EQ(light.textTheme.headlineLarge.color, light.colorScheme.onSurface);
}

TEST(VerdelThemeFamily, LightAndDarkForSeveralSeeds) {
    for (QRgb seed : {0xFFED3C63u, 0xFF0000FFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF00FF88u}) {
        const QColor c = QColor::fromRgba(seed);
        const ThemeData light = ThemeSelection::lightTheme(ThemeFamily::verdel, c);
        const ThemeData dark = ThemeSelection::darkTheme(ThemeFamily::verdel, c);
        // The seed becomes the primary unchanged in both modes, even for black and white, which
        // have no hue to build on.
        EXPECT_EQ(light.colorScheme.primary, c);
        EXPECT_EQ(dark.colorScheme.primary, c);
        // The button's text is chosen against the seed, so a black seed gives white text and a
        // white seed gives black.
        EXPECT_EQ(light.elevatedButtonForeground, ColorX::contrastColor(c));
        // Text stands out from the page in both modes.
        EXPECT_GT(std::abs(light.colorScheme.onSurface.lightness() -
                           light.scaffoldBackground.lightness()),
                  150);
        EXPECT_GT(
            std::abs(dark.colorScheme.onSurface.lightness() - dark.scaffoldBackground.lightness()),
            150);
        EXPECT_FALSE(ThemePalette::styleSheet(light).isEmpty());
        // The palette's window colour and the theme's page colour must agree, since widgets may
        // paint from either one.
        EXPECT_EQ(ThemePalette::palette(dark).color(QPalette::Window), dark.scaffoldBackground);
    }
}

TEST(ThemeDataXStyles, LyricsHeaderAndContrastyPrimary) {
    const ThemeData light = ThemeSelection::lightTheme(ThemeFamily::seedColor, QColor(0xFF3366CCu));
    // The line at index 3 is styled first with no current line and then, below, as the current
    // line itself. Only a match makes it larger, bolder and coloured.
    const TextStyle other = ThemeDataX::playerLyricsTextStyle(light, 3, std::nullopt);
    EXPECT_EQ(other.size, 15);
    EXPECT_EQ(other.weight, 300);
    EXPECT_EQ(other.color, light.textTheme.bodyLarge.color);
    const TextStyle selected = ThemeDataX::playerLyricsTextStyle(light, 3, 3);
    EXPECT_EQ(selected.size, 18);
    EXPECT_EQ(selected.weight, 700);
    EXPECT_EQ(selected.color, ThemeDataX::contrastyPrimary(light));
    EXPECT_EQ(ThemeDataX::contrastyPrimary(light),
              ColorX::scale(light.colorScheme.primary, -0.3, 1.0));
    const TextStyle header = ThemeDataX::pageHeaderStyle(light);
    EXPECT_EQ(header.size, 25);
    EXPECT_EQ(header.weight, 400);
    // 0.9 * 255 = 229.5, which qRound takes up to 230.
    EXPECT_EQ(header.color.alpha(), qRound(0.9 * 255));
}

// Paint code reads the registered controller at every call: nothing of it stays behind when
// the registry is reset.
TEST(ThemeControllerApply, CurrentIsTheRegisteredThemeElseTheDefaultLightOne) {
    auto controller = std::make_shared<ThemeController>();
    ThemeInputs dark;
    dark.themeIndex = 2;
    controller->setInputs(dark);
    ServiceRegistry::instance().registerInstance(controller);
    // The addresses are compared, not the values: current() hands out the registered controller's
    // own theme and no copy of it.
    EXPECT_EQ(&ThemeController::current(), &controller->theme());
    EXPECT_TRUE(ThemeController::current().isDark());
    ServiceRegistry::instance().reset();
    // The local pointer still keeps the dark controller alive, so a light result shows that
    // current() asks the registry and remembers no earlier controller.
    EXPECT_EQ(ThemeController::current(), ThemeSelection::theme(ThemeInputs{}));
    EXPECT_FALSE(ThemeController::current().isDark());
}

TEST(ThemeControllerApply, RestylesTheApplicationInPlace) {
    ThemeController controller;
    // Declared after the controller and so destroyed before it; the registration must not outlive
    // the object it refers to.
    Registered<ThemeController> registered(controller);
    auto* app = qobject_cast<QApplication*>(QApplication::instance());
    controller.install(app);
    EXPECT_EQ(&ThemeController::current(), &controller.theme());
    int changes = 0;
    // Connected after install(), so a signal sent while installing would not be counted.
    QObject::connect(&controller, &ThemeController::themeChanged, [&] { ++changes; });

    ThemeInputs in;
    in.playerColor = QColor(0xFF00AA00u);
    controller.setInputs(in);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight),
              controller.theme().colorScheme.primary);
    EXPECT_EQ(app->styleSheet(), ThemePalette::styleSheet(controller.theme()));

    controller.setInputs(in);  // nothing new: nothing happens
    EXPECT_EQ(changes, 1);
    // The style stays: a new one would repolish every widget on top of the style sheet's.
    const QStyle* style = app->style();
    in.themeIndex = 2;
    // The player colour is still in the inputs; only the index has changed, from unset to dark.
    controller.setInputs(in);
    EXPECT_TRUE(controller.theme().isDark());
    EXPECT_EQ(app->style(), style);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              controller.theme().scaffoldBackground);
    // The sheet belongs to the whole application and would otherwise style the widgets of later
    // tests.
    app->setStyleSheet(QString());
}

}  // namespace

#include "common/view/icons/iconz.h"
#include "common/view/icons/themed_icon.h"

#include <QToolButton>

namespace {

TEST(ThemedIconTest, FollowsAReseedWithoutRebuilding) {
    ThemeController controller;
    Registered<ThemeController> registered(controller);
    auto* app = qobject_cast<QApplication*>(QApplication::instance());
    controller.install(app);
    QToolButton button;
    // The colour is passed as a function, not as a value, so the icon can ask for the current
    // primary again after the theme has changed.
    ThemedIcon::bind(&button, &Iconz::search,
                     [] { return ThemeController::current().colorScheme.primary; });
    // Reads the colour back from the first fully opaque pixel. Pixels on the smoothed edges are
    // partly transparent and may be off by rounding, so they are skipped. An icon without an
    // opaque pixel gives an invalid colour, which fails the comparison.
    auto colourOf = [&] {
        const QImage image = button.icon().pixmap(20).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255) return QColor::fromRgb(image.pixel(x, y));
        return QColor();
    };
    EXPECT_EQ(colourOf(), controller.theme().colorScheme.primary);
    ThemeInputs in;
    in.playerColor = QColor(0xFF00AA00u);
    controller.setInputs(in);
    // Nothing was bound again since the first check, so the new colour can only come through the
    // existing binding.
    EXPECT_EQ(colourOf(), controller.theme().colorScheme.primary);
    app->setStyleSheet(QString());
}

}  // namespace
