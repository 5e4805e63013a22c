/*
 * Drives a theme change on a hand-moved clock and checks how the old look gives way to the new
 * one. The fixture's window paints itself in the current primary colour, so one pixel of a grab
 * tells which look, or what mix of two, is on screen. Each test sets new controller inputs, moves
 * the clock, then looks at the fade's overlay, the pixel, the pending timers or the paint count.
 * The overlay is null whenever no fade runs.
 */
#include "common/view/theme/theme_fade.h"
#include "common/view/theme/theme_controller.h"
#include "platform/clock.h"
#include "support/registered.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Paints itself in the primary colour of the current theme.
class ThemeFadeProbe : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        // The theme is read at paint time, so any repaint after a change already draws the new
        // colour.
        QPainter(this).fillRect(rect(), ThemeController::current().colorScheme.primary);
    }
};

class ThemeFadeTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the window goes before the controller and the
    // clock.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    ThemeController controller;
    Registered<ThemeController> controllerRegistration{controller};
    ThemeFadeProbe window;
    QWidget* anchor = new QWidget(&window);
    ThemeFade* fade = new ThemeFade(controller, anchor);

    void SetUp() override {
        window.resize(120, 80);
        anchor->setGeometry(10, 10, 50, 50);
    }

    static ThemeInputs seeded(QRgb seed) {
        ThemeInputs in;
        in.playerColor = QColor::fromRgba(seed);
        return in;
    }
    // The point (100, 70) lies outside the anchor, which ends at 59 both ways, so a fade covering
    // just the anchor would not show here.
    QColor shown() { return window.grab().toImage().pixelColor(100, 70); }
};

TEST_F(ThemeFadeTest, TheOldLookFadesOutLinearlyOverTheWholeWindow) {
    window.show();
    controller.setInputs(seeded(0xFF00AA00u));
    const QColor before = controller.theme().colorScheme.primary;
    controller.setInputs(seeded(0xFF2040C0u));
    const QColor after = controller.theme().colorScheme.primary;
    // Equal colours would let the later pixel checks pass without a fade.
    ASSERT_NE(before, after);

    // The first change was also faded: let it end.
    clock.advance(ThemeFade::duration);
    controller.setInputs(seeded(0xFF00AA00u));
    ASSERT_NE(fade->overlay(), nullptr);
    EXPECT_EQ(fade->overlay()->parentWidget(), &window);
    EXPECT_EQ(fade->overlay()->geometry(), window.rect());
    EXPECT_TRUE(fade->overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(shown(), after);

    // Halfway the two looks mix evenly; a change meanwhile lets the fade run on.
    clock.advance(ThemeFade::duration / 2);
    QWidget* overlay = fade->overlay();
    controller.setInputs(seeded(0xFFC02040u));
    EXPECT_EQ(fade->overlay(), overlay);
    // Back to the first seed, so the fade's target is `before` again and the averages below hold.
    controller.setInputs(seeded(0xFF00AA00u));
    const QColor mid = shown();
    EXPECT_NEAR(mid.red(), (before.red() + after.red()) / 2, 3);
    EXPECT_NEAR(mid.green(), (before.green() + after.green()) / 2, 3);
    EXPECT_NEAR(mid.blue(), (before.blue() + after.blue()) / 2, 3);

    // The two halves make one duration counted from the first change, so the changes midway did
    // not restart it.
    clock.advance(ThemeFade::duration / 2);
    EXPECT_EQ(fade->overlay(), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(shown(), before);
}

TEST_F(ThemeFadeTest, AHiddenWindowOrAResizeEndsOrSkipsTheFade) {
    controller.setInputs(seeded(0xFF00AA00u));
    EXPECT_EQ(fade->overlay(), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0);

    window.show();
    controller.setInputs(seeded(0xFF2040C0u));
    ASSERT_NE(fade->overlay(), nullptr);
    window.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(fade->overlay(), nullptr);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A frame of the fade paints the two looks, not the window beneath them: on a large page a
// frame of the window's own widgets took longer than a frame.
TEST_F(ThemeFadeTest, AFramePaintsOnlyThePictures) {
    window.show();
    controller.setInputs(seeded(0xFF00AA00u));
    clock.advance(ThemeFade::duration);
    QCoreApplication::processEvents();
    controller.setInputs(seeded(0xFF2040C0u));
    ASSERT_NE(fade->overlay(), nullptr);
    // Paints still pending from the change must run before the count is taken.
    QCoreApplication::processEvents();
    const int paints = window.paints;
    for (int frame = 0; frame < 6; ++frame) {
        // Six steps reach 120 ms; the fade must last longer, or the overlay would be null here.
        clock.advance(Millis(20));
        fade->overlay()->repaint();
    }
    EXPECT_EQ(window.paints, paints);
    clock.advance(ThemeFade::duration);
    EXPECT_EQ(fade->overlay(), nullptr);
}

}  // namespace
