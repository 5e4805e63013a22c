/*
 * Opens the colour picker dialog over a real window and drives it with clicks, keys and mouse
 * events. The tests follow one path: the initial colour decides the page, a swatch fills the row
 * of shades, and a pick in the swatches, the shades or the wheel changes the picker's colour and
 * emits colorChanged. Counting those signals shows which actions are picks and which only change
 * the view. The last test writes pictures instead and is skipped unless an environment variable
 * names a folder.
 */
#include "common/view/pickers/color_picker.h"
#include "common/view/dialogs/color_picker_dialog.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/localization_scope.h"
#include "support/registered.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The localization scope is declared before the window, so it is built first and destroyed last.
// The expected headings are English and depend on it.
class ColorPickerTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    // Events are processed before returning, so the dialog is shown and laid out by the time a
    // test asks for swatch positions. The window goes back to 900 by 900 on each call; a test that
    // wants another size must resize after opening.
    ColorPicker* open(const QColor& initial, QList<ColorSwatch> custom = {}) {
        window->resize(900, 900);
        window->show();
        auto* dialog = ColorPickerDialog::open(window.get(), initial, std::move(custom));
        QCoreApplication::processEvents();
        return dialog->picker();
    }

    // Aims at the middle of the swatch's rectangle, so the index must belong to a swatch the grid
    // shows at that moment.
    static void click(ColorSwatchGrid* grid, int index) {
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->swatchRect(index).center());
    }
};

TEST_F(ColorPickerTest, EachPageShowsItsHeadingAndMarksTheColourItHolds) {
    // The dark colour is only a shade here and not the main colour. The custom case below starts
    // from it, so the picker has to search the shades as well to find its page.
    const ColorSwatch custom{QColor(0xFF123456u), {QColor(0xFF0A1A2Au), QColor(0xFF123456u)}};
    const QColor redA200 = ColorSwatches::accents()[0].main;
    struct Case {
        QColor initial;
        ColorPicker::PickerType page;
        int swatch, shade;
    };
    // Each case gives the initial colour, then the page, swatch and shade expected for it. For
    // example, shade 7 of primary 9 must open the primary page with 9 and 7 marked. The wheel case
    // has -1 for its swatch, because its colour is in none of the sets.
    for (const Case& c :
         {Case{QColor(0xFFED3C63u), ColorPicker::PickerType::wheel, -1,
               ColorSwatches::ownShadeIndex},
          Case{ColorSwatches::primaries()[9].shades[7], ColorPicker::PickerType::primary, 9, 7},
          Case{redA200, ColorPicker::PickerType::accent, 0, 1},
          Case{QColor(0xFF0A1A2Au), ColorPicker::PickerType::custom, 0, 0}}) {
        SCOPED_TRACE(c.initial.name().toStdString());
        ColorPicker* picker = open(c.initial, {custom});
        EXPECT_EQ(picker->pickerType(), c.page);
        EXPECT_EQ(picker->subheading(), c.page == ColorPicker::PickerType::wheel
                                            ? u"Select color and its shades"_s
                                            : u"Select color shade"_s);
        EXPECT_EQ(picker->wheel()->isVisible(), c.page == ColorPicker::PickerType::wheel);
        EXPECT_EQ(picker->swatchGrid()->isVisible(), c.page != ColorPicker::PickerType::wheel);
        if (c.swatch >= 0) {
            EXPECT_EQ(picker->swatchGrid()->selected(), c.swatch);
        }
        EXPECT_EQ(picker->shadeGrid()->selected(), c.shade);
        // Compared as rgba values, since QColor's own equality also takes the colour model into
        // account and an HSV colour would differ from the same colour in RGB.
        EXPECT_EQ(picker->shadeGrid()->colors().value(c.shade).rgba(), c.initial.rgba());
        // The cases share one window, so each dialog is closed before the next one opens.
        ModalOverlay::of(picker)->close();
    }
}

TEST_F(ColorPickerTest, SwitchingPagesPicksNothingAndAnEmptyCustomSetHasNoPage) {
    ColorPicker* picker = open(QColor(0xFFED3C63u));
    EXPECT_EQ(picker->pickerTypes(),
              (QList<ColorPicker::PickerType>{ColorPicker::PickerType::primary,
                                              ColorPicker::PickerType::accent,
                                              ColorPicker::PickerType::wheel}));
    EXPECT_EQ(picker->pickerTypeButton(ColorPicker::PickerType::custom), nullptr);
    // The spy is attached after opening, so the counts below cover only what the test does.
    QSignalSpy changes(picker, &ColorPicker::colorChanged);
    picker->pickerTypeButton(ColorPicker::PickerType::accent)->click();
    EXPECT_EQ(picker->pickerType(), ColorPicker::PickerType::accent);
    EXPECT_EQ(picker->subheading(), u"Select color shade"_s);
    EXPECT_EQ(picker->swatchGrid()->colors().size(), ColorSwatches::accents().size());
    // The held colour is no accent: no swatch is marked, and without a marked swatch there are no
    // shades to show.
    EXPECT_EQ(picker->swatchGrid()->selected(), -1);
    EXPECT_TRUE(picker->shadeGrid()->colors().isEmpty());
    picker->pickerTypeButton(ColorPicker::PickerType::wheel)->click();
    EXPECT_EQ(picker->subheading(), u"Select color and its shades"_s);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(picker->color().rgba(), 0xFFED3C63u);

    // A swatch picks its main colour and shows its shades; picking it again changes nothing.
    picker->pickerTypeButton(ColorPicker::PickerType::accent)->click();
    click(picker->swatchGrid(), 3);
    click(picker->swatchGrid(), 3);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<QColor>(), ColorSwatches::accents()[3].main);
    EXPECT_EQ(picker->shadeGrid()->colors(), ColorSwatches::accents()[3].shades);
    EXPECT_EQ(picker->colorCode()->text(), ColorSwatches::accents()[3].main.name().toUpper());

    // From the keyboard: the ring starts on the chosen shade; an arrow past the end stays put.
    for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Space})
        QTest::keyClick(picker->shadeGrid(), Qt::Key(key));
    // The arrows only move the ring and Space makes the pick, so five keys add one signal.
    // Starting from shade 1 with 3 as the last, the ring goes to 2, 3, 3 and back to 2.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(picker->color(), ColorSwatches::accents()[3].shades[2]);
}

TEST_F(ColorPickerTest, TheWheelSignalsEveryColourMovedToAndOffersItsShades) {
    ColorPicker* picker = open(QColor(0xFFED3C63u));
    ColorWheel* wheel = picker->wheel();
    QSignalSpy changes(picker, &ColorPicker::colorChanged);

    // Green on the ring, then along the square to a dark, pale point.
    QTest::mousePress(wheel, Qt::LeftButton, {}, wheel->ringPoint(1.0 / 3));
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, wheel->ringPoint(1.0 / 3));
    // The press already picks the colour; the release at the same point adds no second signal.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_NEAR(picker->color().hsvHueF(), 1.0 / 3, 0.02);
    QTest::mousePress(wheel, Qt::LeftButton, {}, wheel->squarePoint(1, 1));
    // In a move event the changed button is NoButton, while the held one is listed among the
    // buttons. Without the left button there, this would be a plain hover and not a drag.
    QMouseEvent move(QEvent::MouseMove, wheel->squarePoint(0.25, 0.5),
                     wheel->mapToGlobal(wheel->squarePoint(0.25, 0.5)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(wheel, &move);
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, wheel->squarePoint(0.25, 0.5));
    // One signal came from the ring, one from the press in the corner of the square and one from
    // the move. The release where the move ended adds none.
    ASSERT_EQ(changes.count(), 3);
    const QColor last = picker->color();
    EXPECT_NEAR(last.hsvHueF(), 1.0 / 3, 0.02);
    // The two arguments of squarePoint come back as saturation and value: 0.25 and 0.5. The hue
    // chosen on the ring is kept.
    EXPECT_NEAR(last.hsvSaturationF(), 0.25, 0.03);
    EXPECT_NEAR(last.valueF(), 0.5, 0.03);

    // The shades follow the wheel's colour; a shade moves the wheel but keeps the row.
    const QList<QColor> shades = picker->shadeGrid()->colors();
    EXPECT_EQ(shades, ColorSwatches::shadesOf(last).shades);
    EXPECT_EQ(picker->shadeGrid()->selected(), ColorSwatches::ownShadeIndex);
    click(picker->shadeGrid(), 0);
    EXPECT_EQ(picker->color(), shades[0]);
    // Had the row been rebuilt around the picked shade, the colours would shift under the pointer
    // with each click.
    EXPECT_EQ(picker->shadeGrid()->colors(), shades);
    EXPECT_EQ(wheel->color().rgb(), shades[0].rgb());
    EXPECT_EQ(changes.count(), 4);
}

// Saves the picker's pages in both families, light and dark, when TAVELUNE_SCREENSHOT_DIR names
// a folder (run on a display).
TEST_F(ColorPickerTest, SavesPicturesOfItsPagesWhenAsked) {
    const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "TAVELUNE_SCREENSHOT_DIR is not set";
    QDir().mkpath(out);
    ThemeController controller;
    // Declared after the controller, so the registration ends before the object it refers to is
    // destroyed.
    Registered<ThemeController> registration(controller);
    controller.install(qApp);
    for (const bool desktop : {false, true})
        for (const int mode : {1, 2}) {
            ThemeInputs in;
            in.useVerdelTheme = desktop;
            in.themeIndex = mode;
            // The theme is set before the dialog opens, so the picker is built under the colours
            // its picture is meant to show.
            controller.setInputs(in);
            ColorPicker* picker = open(QColor(0xFFED3C63u));
            // This has to follow open, which sets its own size; the events processed below then
            // lay the dialog out anew before the grab.
            window->resize(700, 760);
            // Two families and two modes with two pages each make eight files. The first is named
            // color-picker-seed-light-wheel.png.
            const QString name = u"%1/color-picker-%2-%3"_s.arg(
                out, desktop ? u"desktop"_s : u"seed"_s, mode == 2 ? u"dark"_s : u"light"_s);
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(name + u"-wheel.png"_s));
            picker->pickerTypeButton(ColorPicker::PickerType::primary)->click();
            click(picker->swatchGrid(), 3);
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(name + u"-primary.png"_s));
            ModalOverlay::of(picker)->close();
            // Lets the closing be handled before the next round changes the theme and opens
            // another dialog.
            QCoreApplication::processEvents();
        }
}

}  // namespace
