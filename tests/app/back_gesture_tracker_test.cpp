/*
 * Feeds pan steps to a BackGestureTracker and checks the distance it counts, where its button
 * stands and whether the gesture pops. One test pins the limits with a table of drags, the other
 * follows the button as it slides back out.
 */
#include "app/back_gesture_tracker.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

struct Step {
    double dx, dy;
};

TEST(BackGestureTrackerTest, CountsTheDrag) {
    struct Case {
        const char* name;
        QList<Step> steps;
        double distance;
        bool pops;
    };
    auto repeat = [](int n, Step s) { return QList<Step>(n, s); };
    // Popping takes more than 200. A step that would pass 400 is skipped: 390 + 20 is refused,
    // then 390 + 10 gives 400. Ten steps of -10 stop at -70, so 27 steps of 10 only reach 200.
    const QList<Case> cases{
        {"201 in small steps", repeat(20, {10, 0}) + QList<Step>{{1, 0}}, 201, true},
        {"200 does not", repeat(20, {10, 0}), 200, false},
        {"past 400 counts up to the last step that fit", repeat(9, {50, 0}), 400, true},
        {"a step that would pass 400 is dropped whole", QList<Step>{{390, 0}, {20, 0}, {10, 0}},
         400, true},
        {"a vertical wobble of 50 is ignored", QList<Step>{{250, 50}, {150, -50}}, 0, false},
        {"a wobble under 50 counts", QList<Step>{{250, 49.9}}, 250, true},
        {"left first sinks a little below -50", repeat(10, {-10, 0}), -70, false},
        {"and must be made up for", repeat(10, {-10, 0}) + repeat(27, {10, 0}), 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackGestureTracker t;
        t.panStart(300);
        for (const Step& s : c.steps) t.panUpdate(s.dx, s.dy);
        EXPECT_DOUBLE_EQ(t.dragDistance(), c.distance);
        // The button moves a fifth of the distance from -50: 201 puts it at -9.8.
        EXPECT_DOUBLE_EQ(t.buttonLeft(), -50 + 0.2 * c.distance);
        EXPECT_EQ(t.panEnd(), c.pops);
    }
}

TEST(BackGestureTrackerTest, SlidesBackOut) {
    BackGestureTracker t;
    t.panStart(250);
    EXPECT_DOUBLE_EQ(t.buttonTop(), 100);
    EXPECT_TRUE(t.buttonVisible());
    t.panUpdate(100, 0);
    EXPECT_DOUBLE_EQ(t.buttonLeft(), -30);
    // The argument is the share of the way from -30 back to -50.
    t.slideOut(0.5);
    EXPECT_DOUBLE_EQ(t.buttonLeft(), -40);
    t.slideOut(1.0);
    EXPECT_DOUBLE_EQ(t.buttonLeft(), -50);
    t.hide();
    EXPECT_FALSE(t.buttonVisible());
}

}  // namespace
