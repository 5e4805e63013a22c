// Widgets that only the style sheet colours: each must take the theme's colour in every look,
// not Qt's default drawing in the text colour or the bare window colour.
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/theme_controller.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct Look {
    const char* name;
    bool verdel;
    bool dark;
};
void PrintTo(const Look& look, std::ostream* os) {
    *os << look.name;
}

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
    Registered<ThemeController> registration{controller};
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

// Delegates paint cards and round cells with the palette's surface and primary roles, so the
// lists' style must keep those roles while it lets the page show through.
TEST_P(ThemeSurfacesTest, ListsKeepThePaletteRolesTheirDelegatesPaintWith) {
    struct Recorder : QStyledItemDelegate {
        mutable QPalette seen;
        void paint(QPainter*, const QStyleOptionViewItem& option,
                   const QModelIndex&) const override {
            seen = option.palette;
        }
    };
    QWidget page;
    page.resize(300, 300);
    auto* list = new QListView(&page);
    list->setGeometry(0, 0, 300, 300);
    QStandardItemModel model;
    model.appendRow(new QStandardItem(u"Arrival"_s));
    list->setModel(&model);
    Recorder recorder;
    list->setItemDelegate(&recorder);
    page.show();
    settle();
    const QImage image = page.grab().toImage();
    const ColorScheme& s = theme().colorScheme;
    EXPECT_EQ(recorder.seen.color(QPalette::Highlight), s.primary);
    EXPECT_EQ(recorder.seen.color(QPalette::HighlightedText), s.onPrimary);
    EXPECT_EQ(recorder.seen.color(QPalette::Base), s.surface);
    EXPECT_EQ(image.pixel(150, 250), theme().scaffoldBackground.rgb())
        << "the list paints no ground of its own";
}

// Every kind of button shows when it cannot be used (a dialog's buttons while its work runs).
TEST_P(ThemeSurfacesTest, EveryButtonKindHasADisabledLook) {
    for (const char* variant : {"", "outlined", "outlinedError", "elevated", "filled", "chip"}) {
        QWidget page;
        auto* button = new QPushButton(u"Delete"_s, &page);
        if (QByteArray(variant) == "chip")
            button->setProperty("chip", true);
        else if (*variant)
            button->setProperty("variant", QString::fromUtf8(variant));
        button->setGeometry(0, 0, 120, 42);
        page.show();
        settle();
        const QImage normal = button->grab().toImage();
        button->setEnabled(false);
        settle();
        const QImage disabled = button->grab().toImage();
        EXPECT_NE(disabled, normal) << "disabled, variant '" << variant << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, ThemeSurfacesTest,
                         ::testing::Values(Look{"seedLight", false, false},
                                           Look{"seedDark", false, true},
                                           Look{"verdelLight", true, false},
                                           Look{"verdelDark", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

double luminance(const QColor& c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// WCAG contrast of a (possibly translucent) colour drawn over an opaque one.
double contrast(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    const QColor seen = QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                                         top.greenF() * a + bottom.greenF() * (1 - a),
                                         top.blueF() * a + bottom.blueF() * (1 - a));
    double x = luminance(seen), y = luminance(bottom);
    if (x < y) std::swap(x, y);
    return (x + 0.05) / (y + 0.05);
}

// Text and its surface stay readable for any seed a cover or the user can give, pale or dark.
TEST(ThemeContrast, TextStaysReadableOnItsSurfaceForAnySeed) {
    ThemeController controller;
    for (QRgb seed : {0xFFED3C63u, 0xFF000000u, 0xFFFFFFFFu, 0xFF101030u, 0xFFFFFF00u, 0xFF00FFFFu,
                      0xFF808080u, 0xFFFFC0CBu, 0xFF3366CCu}) {
        for (bool verdel : {false, true}) {
            for (int themeIndex : {1, 2}) {
                ThemeInputs in;
                in.useVerdelTheme = verdel;
                in.themeIndex = themeIndex;
                in.playerColor = QColor::fromRgba(seed);
                controller.setInputs(in);
                const ThemeData& t = controller.theme();
                const ColorScheme& s = t.colorScheme;
                const QColor page = t.scaffoldBackground;
                auto on = [&page](const QColor& c) {  // a translucent surface as seen on the page
                    const double a = c.alphaF();
                    return QColor::fromRgbF(c.redF() * a + page.redF() * (1 - a),
                                            c.greenF() * a + page.greenF() * (1 - a),
                                            c.blueF() * a + page.blueF() * (1 - a));
                };
                const struct {
                    const char* what;
                    QColor text, surface;
                    double minimum;
                } pairs[] = {
                    {"page text", s.onSurface, page, 4.5},
                    {"secondary text", s.onSurfaceVariant, page, 4.5},
                    {"card text", s.onSurface, t.cardColor, 4.5},
                    {"menu text", s.onSurface, t.menuBackground, 4.5},
                    {"dialog text", s.onSurface, t.dialogBackground, 4.5},
                    {"field text", s.onSurface, on(t.inputFill), 4.5},
                    {"selected tile", t.listTileSelectedText, on(t.listTileSelectedBackground),
                     4.5},
                    {"selected chip", t.chip.secondaryLabelStyle.color, on(t.chip.selectedColor),
                     4.5},
                    {"tooltip and toast", s.onInverseSurface, s.inverseSurface, 4.5},
                    {"toast text", t.snackBarForeground, t.snackBarBackground, 4.5},
                    {"filled button", t.elevatedButtonForeground, t.elevatedButtonBackground, 3},
                    {"error text", s.error, page, 3},
                    {"error button in a dialog", s.error, t.dialogBackground, 3},
                    {"icon", t.iconButtonColor, page, 3},
                };
                for (const auto& p : pairs)
                    EXPECT_GE(contrast(p.text, p.surface), p.minimum)
                        << p.what << ", seed " << std::hex << seed
                        << (verdel ? " verdel" : " seed-colour")
                        << (themeIndex == 2 ? " dark" : " light");
                // The desktop look's toast action is ours to choose (the seed-colour one follows
                // its family's fixed rule).
                if (verdel) {
                    EXPECT_GE(contrast(t.snackBarAction, t.snackBarBackground), 3.0)
                        << "toast action, seed " << std::hex << seed
                        << (themeIndex == 2 ? " dark" : " light");
                }
            }
        }
    }
}

}  // namespace

#include "common/view/icons/iconz.h"
#include "support/wait.h"

namespace {

QColor opaqueColourOf(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    const QImage image = icon.pixmap(QSize(20, 20), 1.0, mode).toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) return QColor::fromRgb(image.pixel(x, y));
    return {};
}

// An icon in the theme's own icon colour follows a switch of look, so a button made before the
// system turned dark does not keep a dark glyph on the dark ground; an explicit colour stays.
TEST(ThemeTintedIcons, FollowASwitchBetweenLightAndDark) {
    ThemeController controller;
    Registered<ThemeController> registered(controller);
    controller.install(qobject_cast<QApplication*>(QApplication::instance()));
    ThemeInputs in;
    in.themeIndex = 1;
    controller.setInputs(in);
    const QIcon themed = Iconz::icon(Iconz::search());
    const QIcon fixed = Iconz::icon(Iconz::search(), QColor(0xFF2266AAu));
    EXPECT_EQ(opaqueColourOf(themed), controller.theme().iconColor);
    in.themeIndex = 2;
    controller.setInputs(in);
    EXPECT_EQ(opaqueColourOf(themed), controller.theme().iconColor);
    EXPECT_EQ(opaqueColourOf(fixed), QColor(0xFF2266AAu));
    // Disabled glyphs keep their shape, only fainter.
    const QImage disabled = themed.pixmap(QSize(20, 20), 1.0, QIcon::Disabled).toImage();
    int maxAlpha = 0;
    for (int y = 0; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x)
            maxAlpha = qMax(maxAlpha, qAlpha(disabled.pixel(x, y)));
    EXPECT_GT(maxAlpha, 60);
    EXPECT_LT(maxAlpha, 200);
    qApp->setStyleSheet(QString());
}

}  // namespace
