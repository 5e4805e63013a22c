/*
 * Sends wheel events to a long list and counts the pulls reported when the user keeps scrolling up
 * at its top. The fixture attaches the pull detector to the list, and each test reads the counter
 * after its events. Events are delivered synchronously, so no waiting is needed.
 */
#include "common/view/controls/overscroll_pull_down.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void pullDownWheel(QAbstractScrollArea* area, int angleY, QPoint pixels = {}) {
    const QPointF at(10, 10);
    // The pixel delta comes before the angle delta; a null one stands for a plain mouse wheel.
    QWheelEvent event(at, area->viewport()->mapToGlobal(at), pixels, QPoint(0, angleY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &event);
}

class OverscrollPullDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 200; ++i) list.addItem(u"row %1"_s.arg(i));
        list.resize(200, 200);
        list.show();
        new OverscrollPullDown(&list, [this] { ++pulls; });
    }
    QListWidget list;
    int pulls = 0;
};

TEST_F(OverscrollPullDownTest, TwoNotchesUpAtTheTopPullOnce) {
    pullDownWheel(&list, 120);
    EXPECT_EQ(pulls, 0);
    pullDownWheel(&list, 120);
    EXPECT_EQ(pulls, 1);
    // The same gesture goes on: no second pull.
    for (int i = 0; i < 5; ++i) pullDownWheel(&list, 120);
    EXPECT_EQ(pulls, 1);
    // A scroll down ends it; back at the top, the next gesture pulls again.
    pullDownWheel(&list, -120);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    // This notch merely returns to the top and does not count, so two more are needed.
    pullDownWheel(&list, 120);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    pullDownWheel(&list, 120);
    EXPECT_EQ(pulls, 1);
    pullDownWheel(&list, 120);
    EXPECT_EQ(pulls, 2);
}

TEST_F(OverscrollPullDownTest, ScrollingUpAwayFromTheTopIsNoPull) {
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    for (int i = 0; i < 3; ++i) pullDownWheel(&list, 120);
    EXPECT_EQ(pulls, 0);
}

TEST_F(OverscrollPullDownTest, ATouchpadPullsByItsPixels) {
    // Five steps give 100 pixels, too few; seven give 140 and pull. Their angles add up to 168,
    // less than the 240 of two notches, so the pixels decide.
    for (int i = 0; i < 5; ++i) pullDownWheel(&list, 24, QPoint(0, 20));
    EXPECT_EQ(pulls, 0);
    for (int i = 0; i < 2; ++i) pullDownWheel(&list, 24, QPoint(0, 20));
    EXPECT_EQ(pulls, 1);
}

}  // namespace
