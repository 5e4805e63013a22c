#include "common/view/hover_tracker.h"
#include "common/view/palette_change_hook.h"

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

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
