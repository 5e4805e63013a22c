#include "common/view/auto_complete/auto_complete_option_delegate.h"
#include "common/view/theme/theme_controller.h"
#include "settings/settings_view_fixture.h"
#include "settings/view/settings_button.h"
#include "settings/view/settings_list_tile.h"
#include "settings/view/settings_section.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// The colour that covers most of the opaque pixels of a picture (an icon's glyph, a row's text).
QColor switchInkOf(const QImage& picture, const QColor& background) {
    QHash<QRgb, int> counts;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 250 || c.rgb() == background.rgb()) continue;
            ++counts[c.rgb()];
        }
    }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value() > most) std::tie(best, most) = std::pair{it.key(), it.value()};
    }
    return QColor::fromRgb(best);
}

// The pixel that differs most from the background: a row's text at full ink, where the
// smoothed edges of thin letters outnumber it.
QColor strongestInkOf(const QImage& picture, const QColor& background) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QColor best = background;
    int most = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) +
                                 std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            if (distance > most) std::tie(best, most) = std::pair{c, distance};
        }
    }
    return best;
}

bool closeColors(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           40;
}

// A switch between Light and Dark restyles what is shown in place, as the settings page and
// the side panel hold it: inside a scroll area, which the style sheet styles.
class ThemeSwitchTest : public SettingsViewTest {
protected:
    ThemeController controller;
    std::unique_ptr<Registered<ThemeController>> registration;

    void SetUp() override {
        SettingsViewTest::SetUp();
        registration = std::make_unique<Registered<ThemeController>>(controller);
        controller.install(qApp);
        switchTo(1);
    }
    void TearDown() override {
        SettingsViewTest::TearDown();
        registration.reset();
        qApp->setStyleSheet({});
        qApp->setPalette(QPalette());
    }
    // One section with one tile in a column that a scroll area will show.
    struct Page {
        QScrollArea* scroll;
        QVBoxLayout* column;
        SettingsListTile* tile;
        SettingsSection* section;
    };
    static Page sectionInAScrollArea() {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* column = new QVBoxLayout(new QWidget);
        auto* tile = new SettingsListTile(ListTilePosition::single, {}, u"Save window size"_s,
                                          u"Remembers it"_s);
        auto* section = new SettingsSection(u"Theme"_s, {tile});
        column->addWidget(section);
        return {scroll, column, tile, section};
    }
    void switchTo(int themeIndex) {
        ThemeInputs inputs = controller.inputs();
        inputs.themeIndex = themeIndex;
        controller.setInputs(inputs);
        settle();
    }
};

TEST_F(ThemeSwitchTest, LabelsIconsAndPaintedRowsFollowASwitchToDarkAndBack) {
    Page page = sectionInAScrollArea();
    auto* scroll = page.scroll;
    auto* column = page.column;
    auto* tile = page.tile;
    auto* section = page.section;
    auto* sideEntry = new SettingsTile(*scope);
    column->addWidget(sideEntry);
    QStringListModel model({u"English"_s, u"Deutsch"_s});
    auto* list = new QListView;
    list->setModel(&model);
    list->setItemDelegate(new AutoCompleteOptionDelegate({}, list));
    list->setFixedHeight(120);
    column->addWidget(list);
    scroll->setWidget(column->parentWidget());
    show(scroll);

    for (const int mode : {2, 1, 2}) {
        SCOPED_TRACE(mode == 2 ? "dark" : "light");
        switchTo(mode);
        const ThemeData& theme = ThemeController::current();
        ASSERT_EQ(theme.isDark(), mode == 2);
        const QColor text = theme.colorScheme.onSurface;
        auto* title = section->findChild<QLabel*>(u"settingsSectionTitle"_s);
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(closeColors(title->palette().color(QPalette::WindowText), text))
            << title->palette().color(QPalette::WindowText).name().toStdString() << " vs "
            << text.name().toStdString();
        for (QLabel* label : tile->findChildren<QLabel*>()) {
            if (label->text() == u"Save window size"_s) {
                EXPECT_TRUE(closeColors(label->palette().color(QPalette::WindowText), text))
                    << label->palette().color(QPalette::WindowText).name().toStdString();
            }
        }
        // The side panel's icon, drawn into its label.
        QLabel* icon = nullptr;
        for (QLabel* label : sideEntry->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) icon = label;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(
            closeColors(switchInkOf(icon->pixmap().toImage(), Qt::transparent), theme.iconColor))
            << switchInkOf(icon->pixmap().toImage(), Qt::transparent).name().toStdString() << " vs "
            << theme.iconColor.name().toStdString();
        // The rows the delegate paints: their text in the theme's text colour.
        const QImage rows = list->viewport()->grab().toImage();
        const QColor background = rows.pixelColor(rows.width() - 2, rows.height() - 2);
        const QColor ink = strongestInkOf(rows.copy(0, 0, rows.width() / 2, 40), background);
        EXPECT_TRUE(closeColors(ink, text))
            << ink.name().toStdString() << " vs " << text.name().toStdString();
    }
}

// The texts keep the sizes of their styles from the first paint on: a switch repolishes every
// widget, and the page must not change its layout because of it.
TEST_F(ThemeSwitchTest, TextsKeepTheSizesOfTheirStylesBeforeAndAfterASwitch) {
    Page page = sectionInAScrollArea();
    auto* tile = page.tile;
    page.scroll->setWidget(page.column->parentWidget());
    show(page.scroll);
    auto sizes = [&] {
        QList<int> out;
        for (QLabel* label : tile->findChildren<QLabel*>())
            if (!label->text().isEmpty()) out << label->fontInfo().pixelSize();
        return out;
    };
    const TextTheme& texts = ThemeController::current().textTheme;
    const QList<int> expected{qRound(texts.bodyLarge.size), qRound(texts.bodyMedium.size)};
    EXPECT_EQ(sizes(), expected);
    switchTo(2);
    EXPECT_EQ(sizes(), expected);
}

}  // namespace
