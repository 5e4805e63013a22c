#include "common/view/widget_x.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// `text` drawn at the right of a wide box, by a painter that runs in `direction`.
QImage drawnAtTheRight(const QString& text, Qt::LayoutDirection direction, int flags) {
    QImage image(400, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), flags | Qt::AlignVCenter, text);
    return image;
}

}  // namespace

// A file name in a right-to-left row keeps its own order ("01 - Road Shadow.mp3", not
// "Road Shadow.mp3 - 01") and stands at the row's leading edge, the right.
TEST(LeadingTextTest, TextKeepsItsOwnOrderAtTheLeadingEdge) {
    const QString name = u"01 - Road Shadow.mp3"_s;
    const QImage leftToRight =
        drawnAtTheRight(name, Qt::LeftToRight, Qt::AlignRight | Qt::AlignAbsolute);
    EXPECT_EQ(
        drawnAtTheRight(name, Qt::RightToLeft, WidgetX::leadingTextFlags(name, Qt::RightToLeft)),
        leftToRight);
    // What the rows drew before: the right-to-left paragraph moves "01 -" to the end.
    EXPECT_NE(drawnAtTheRight(name, Qt::RightToLeft, Qt::AlignLeft), leftToRight);

    struct Case {
        QString text;
        Qt::LayoutDirection direction;
        int flags;
    };
    const QString arabic = u"٠١ - أغنية"_s;
    for (const Case& c : {
             Case{name, Qt::LeftToRight,
                  Qt::AlignLeft | Qt::AlignAbsolute | Qt::TextForceLeftToRight},
             Case{name, Qt::RightToLeft,
                  Qt::AlignRight | Qt::AlignAbsolute | Qt::TextForceLeftToRight},
             Case{arabic, Qt::RightToLeft,
                  Qt::AlignRight | Qt::AlignAbsolute | Qt::TextForceRightToLeft},
             Case{arabic, Qt::LeftToRight,
                  Qt::AlignLeft | Qt::AlignAbsolute | Qt::TextForceRightToLeft},
         }) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WidgetX::leadingTextFlags(c.text, c.direction), c.flags);
    }
}

// A popup opens below its anchor at the anchor's leading edge, above it where the window
// ends below, and never past the window's edges, whatever room the screen has.
TEST(PopupPositionTest, StaysInsideTheWindow) {
    const QRect window(100, 100, 950, 820);  // right edge 1049, bottom 919
    const QSize menu(200, 300);
    struct Case {
        const char* where;
        QRect anchor;
        Qt::LayoutDirection direction;
        QPoint at;
    };
    for (const Case& c : {
             Case{"room below", {300, 200, 40, 40}, Qt::LeftToRight, {300, 240}},
             Case{"right edge", {1000, 200, 40, 40}, Qt::LeftToRight, {850, 240}},
             Case{"bottom edge", {300, 850, 40, 40}, Qt::LeftToRight, {300, 550}},
             Case{"bottom right corner", {1005, 870, 40, 40}, Qt::LeftToRight, {850, 570}},
             Case{"right to left", {300, 200, 40, 40}, Qt::RightToLeft, {140, 240}},
             Case{"right to left, left edge", {110, 200, 40, 40}, Qt::RightToLeft, {100, 240}},
         }) {
        SCOPED_TRACE(c.where);
        const QPoint at = WidgetX::popupPosition(c.anchor, menu, window, c.direction);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(window.contains(QRect(at, menu)));
    }
    // Neither below nor above has room: moved up from the window's bottom.
    EXPECT_EQ(WidgetX::popupPosition({300, 400, 40, 40}, {200, 700}, window, Qt::LeftToRight),
              QPoint(300, 220));
    // Taller than the window: from its top.
    EXPECT_EQ(WidgetX::popupPosition({300, 400, 40, 40}, {200, 1000}, window, Qt::LeftToRight),
              QPoint(300, 100));
}

// A menu opened near a window's bottom right corner shows inside the window, though the
// screen has room beyond it.
TEST(PopupPositionTest, AMenuNearTheCornerOpensInsideItsWindow) {
    QWidget window;
    window.setGeometry(0, 0, 600, 400);
    window.show();
    QMenu menu(&window);
    for (int i = 0; i < 8; ++i) menu.addAction(u"Entry %1"_s.arg(i));
    const QRect anchor(window.mapToGlobal(QPoint(570, 370)), QSize(30, 30));
    WidgetX::keepPopupInWindow(&menu, &window, [anchor] { return anchor; });
    menu.popup(anchor.bottomLeft());
    QApplication::processEvents();
    ASSERT_TRUE(menu.isVisible());
    const QRect frame(window.mapToGlobal(QPoint()), window.size());
    EXPECT_TRUE(frame.contains(menu.geometry()))
        << menu.geometry().x() << "," << menu.geometry().y();
    EXPECT_LE(menu.geometry().bottom(), anchor.top());
    menu.close();
}
