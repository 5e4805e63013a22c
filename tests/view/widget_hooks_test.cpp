#include "common/view/cards/common_control_panel.h"
#include "common/view/focus_ring.h"
#include "common/view/hover_tracker.h"
#include "common/view/palette_change_hook.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

void sendPlain(QWidget* widget, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

void sendEnter(QWidget* widget) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &enter);
}

// Qt sends a leave to a widget under the pointer while ~QWidget runs: stands in for that.
class LeavesWhileDying : public QWidget {
public:
    ~LeavesWhileDying() override { sendPlain(this, QEvent::Leave); }
};

class HoverLoggingWidget : public LeavesWhileDying {
public:
    std::vector<bool> seen;
    HoverTracker hover{this, [this] { seen.push_back(hover.hovered()); }};
};

}  // namespace

TEST(HoverTrackerTest, FollowsEnterAndLeaveAndIsQuietOnceItsWidgetIsDying) {
    auto* widget = new HoverLoggingWidget;
    EXPECT_FALSE(widget->hover.hovered());
    sendEnter(widget);
    EXPECT_TRUE(widget->hover.hovered());
    sendPlain(widget, QEvent::PaletteChange);
    sendPlain(widget, QEvent::Leave);
    EXPECT_FALSE(widget->hover.hovered());
    EXPECT_EQ(widget->seen, (std::vector<bool>{true, false}));
    delete widget;  // the late leave must not reach the destroyed `seen`
}

TEST(PaletteChangeHookTest, ReactsToANewPaletteAndToALanguageOnlyWhenAsked) {
    QWidget plain, withLanguage;
    int plainCalls = 0, languageCalls = 0;
    PaletteChangeHook plainHook(&plain, [&] { ++plainCalls; });
    PaletteChangeHook languageHook(
        &withLanguage, [&] { ++languageCalls; }, PaletteChangeHook::Also::languageChange);

    QPalette palette = plain.palette();
    palette.setColor(QPalette::Window, Qt::darkMagenta);
    plain.setPalette(palette);
    withLanguage.setPalette(palette);
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(languageCalls, 1);

    for (QEvent::Type type : {QEvent::LanguageChange, QEvent::FontChange, QEvent::StyleChange}) {
        sendPlain(&plain, type);
        sendPlain(&withLanguage, type);
    }
    EXPECT_EQ(plainCalls, 1);
    EXPECT_EQ(languageCalls, 2);
}

// The style sheet draws controls without the style's focus frame: after Tab the ring shows
// where the focus went, for every kind of control that takes it, and goes with a click.
TEST(FocusRingTest, TabAndBacktabShowTheRingAroundEveryControlAndAClickHidesIt) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* first = new QPushButton(u"First"_s);
    auto* tool = new QToolButton;
    auto* field = new QLineEdit;
    auto* slider = new QSlider(Qt::Horizontal);
    auto* chips = new CommonControlPanel({new QLabel(u"Titles"_s), new QLabel(u"Artists"_s)},
                                         {true, false}, {});
    for (QWidget* w : QList<QWidget*>{first, tool, field, slider, chips}) row->addWidget(w);
    FocusRing ring;
    window.resize(800, 80);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_FALSE(ring.target());

    auto tab = [](bool back = false) {
        QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab);
        settle();
    };
    tab();
    EXPECT_EQ(ring.target(), tool);
    ASSERT_TRUE(ring.ring() && ring.ring()->isVisible());
    EXPECT_EQ(ring.ring()->geometry(), tool->geometry());
    tab();  // a text field shows its focus itself
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_FALSE(ring.target());
    tab();
    EXPECT_EQ(ring.target(), slider);
    tab();
    EXPECT_EQ(ring.target(), chips->chips().first());
    tab(true);
    EXPECT_EQ(ring.target(), slider);

    QTest::mouseClick(first, Qt::LeftButton);
    settle();
    EXPECT_FALSE(ring.target());
    EXPECT_FALSE(ring.ring()->isVisible());

    // The focused control goes away after a click (a page replaced): Qt moves the focus on
    // with the Tab reason, but no key was pressed.
    first->setFocus(Qt::MouseFocusReason);
    first->hide();
    settle();
    EXPECT_NE(QApplication::focusWidget(), first);
    EXPECT_FALSE(ring.target());
}
