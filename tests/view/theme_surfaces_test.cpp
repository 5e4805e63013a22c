// Widgets that only the style sheet colours: each must take the theme's colour in every look,
// not Qt's default drawing in the text colour or the bare window colour.
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/theme_controller.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Look {
    const char* name;
    bool verdel;
    bool dark;
};
void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

class ThemeSurfacesTest : public ::testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        controller.install(qobject_cast<QApplication*>(QApplication::instance()));
        ThemeInputs in;
        in.useVerdelTheme = GetParam().verdel;
        in.themeIndex = GetParam().dark ? 2 : 1;
        in.playerColor = QColor(0xFF3366CCu);
        controller.setInputs(in);
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
    const ThemeData& theme() const { return controller.theme(); }
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    // A possibly translucent colour as drawn over an opaque background.
    static QRgb over(const QColor& top, const QColor& bottom) {
        const double a = top.alphaF();
        auto mix = [a](int t, int b) { return qRound(t * a + b * (1 - a)); };
        return qRgb(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                    mix(top.blue(), bottom.blue()));
    }
    static bool near(QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 &&
               qAbs(qBlue(a) - qBlue(b)) <= 2;
    }
    ThemeController controller;
};

// Plain line frames (the window's panel divider among them) are dividers, not text-coloured bars.
TEST_P(ThemeSurfacesTest, LineFramesTakeTheDividerColour) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* vertical = new QFrame;
    vertical->setFrameShape(QFrame::VLine);
    vertical->setFixedSize(1, 40);
    auto* horizontal = new QFrame;
    horizontal->setFrameShape(QFrame::HLine);
    horizontal->setFixedSize(40, 1);
    layout->addWidget(vertical);
    layout->addWidget(horizontal);
    page.show();
    settle();
    const QRgb expected = over(theme().dividerColor, page.palette().color(QPalette::Window));
    const QImage image = page.grab().toImage();
    const QRgb v = image.pixel(vertical->geometry().center());
    const QRgb h = image.pixel(horizontal->geometry().center());
    EXPECT_TRUE(near(v, expected)) << std::hex << v << " instead of " << expected;
    EXPECT_TRUE(near(h, expected)) << std::hex << h << " instead of " << expected;
}

// Any view opened as a dialog stands on the dialog surface, not on the dimmed window.
TEST_P(ThemeSurfacesTest, ModalCardsStandOnTheDialogSurface) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    auto* card = new QWidget;
    auto* column = new QVBoxLayout(card);
    column->addWidget(new QLabel(u"Pause at"_s));
    card->setFixedSize(300, 200);
    ModalOverlay::open(&window, card, true);
    settle();
    const QRgb inside = card->grab().toImage().pixel(150, 180);
    EXPECT_EQ(inside, theme().dialogBackground.rgb());
}

// Both slider orientations draw the handle and the filled track in the primary colour.
TEST_P(ThemeSurfacesTest, SlidersOfBothOrientationsFollowTheTheme) {
    const QRgb primary = theme().colorScheme.primary.rgb();
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QWidget page;
        auto* slider = new QSlider(orientation, &page);
        slider->setRange(0, 100);
        slider->setValue(50);
        const bool vertical = orientation == Qt::Vertical;
        slider->setGeometry(0, 0, vertical ? 30 : 200, vertical ? 200 : 30);
        page.show();
        settle();
        const QImage image = slider->grab().toImage();
        const QPoint handle = slider->rect().center();
        // The filled part lies towards the minimum: left, or at the bottom of a vertical slider.
        const QPoint filled = vertical ? QPoint(handle.x(), 180) : QPoint(20, handle.y());
        const QPoint empty = vertical ? QPoint(handle.x(), 20) : QPoint(180, handle.y());
        const QRgb background = page.palette().color(QPalette::Window).rgb();
        EXPECT_EQ(image.pixel(handle), primary) << "handle, orientation " << orientation;
        EXPECT_EQ(image.pixel(filled), primary) << "filled track, orientation " << orientation;
        EXPECT_TRUE(near(image.pixel(empty), over(theme().sliderInactive, background)))
            << "empty track, orientation " << orientation;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ThemeSurfacesTest,
                         ::testing::Values(Look{"seedLight", false, false}, Look{"seedDark", false, true},
                                           Look{"verdelLight", true, false}, Look{"verdelDark", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
