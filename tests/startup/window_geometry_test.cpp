#include "platform/plugins/window_geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowGeometryTest, SizesAreKeptWithinTheScreenAndTheMinimum) {
    const QSize minimum(500, 700);
    struct Case {
        QSize requested;
        QList<QRect> screens;
        QSize expected;
    };
    const QList<Case> cases{
        {{950, 820}, {QRect(0, 0, 1920, 1080)}, {950, 820}},
        {{3000, 2000}, {QRect(0, 0, 1920, 1080)}, {1920, 1080}},
        {{300, 300}, {QRect(0, 0, 1920, 1080)}, {500, 700}},
        // A screen smaller than the minimum: the minimum wins.
        {{950, 820}, {QRect(0, 0, 800, 600)}, {800, 700}},
        {{950, 820}, {}, {950, 820}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowGeometry::clampSize(c.requested, minimum, c.screens), c.expected);
}

TEST(WindowGeometryTest, AWindowOnAVanishedMonitorMovesOntoThePrimaryScreen) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    // Left on a third monitor that is gone.
    const QRect gone = WindowGeometry::fit(QRect(4000, 100, 950, 820), {500, 700}, screens);
    EXPECT_TRUE(screens[0].contains(gone)) << gone.x() << "," << gone.y();
    // Partly on the second screen: stays there, pulled inside.
    const QRect second = WindowGeometry::fit(QRect(2800, 500, 950, 820), {500, 700}, screens);
    EXPECT_TRUE(screens[1].contains(second));
    // Fully visible: untouched.
    EXPECT_EQ(WindowGeometry::fit(QRect(100, 100, 950, 820), {500, 700}, screens),
              QRect(100, 100, 950, 820));
}

}  // namespace
