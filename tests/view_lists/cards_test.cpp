/*
 * Checks the cards, page headers, genre bar, HTML text and play button, mostly by their geometry:
 * what fits, what wraps, what is elided and what is hidden. A test builds the widget, resizes it,
 * lets the event loop run so that layouts settle, and then compares positions and widths with the
 * size hints. The play button test at the end also needs the fake player, because its icon depends
 * on the queue and on the playing state.
 */
#include "common/view/cards/audio_card.h"
#include "common/view/cards/audio_card_bottom.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/cards/common_control_panel.h"
#include "common/view/cards/genre_bar.h"
#include "common/view/cards/html_text.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_palette.h"
#include "local_audio/view/scope_tile_list_environment.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/fake_player_test.h"
#include "player/player_fakes.h"
#include "player/service/player_service.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Chips are centred when they fit; arrows appear only when they do not, and scroll them.
TEST(CommonControlPanelTest, ArrowsOnlyWhenTheChipsDoNotFitAndTheCallerDecidesTheSelection) {
    QList<QWidget*> labels;
    for (const QString& text :
         {u"Titles"_s, u"Artists"_s, u"Albums"_s, u"Genres"_s, u"Playlists"_s})
        labels << new QLabel(text);
    QList<int> selected;
    // The flags go with the labels by position, so the third chip starts out selected.
    CommonControlPanel panel(labels, {false, false, true, false, false},
                             [&](int i) { selected << i; });
    panel.resize(1000, 40);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.arrowsShown());
    const QRect first = panel.chips().first()->geometry();
    const QRect last = panel.chips().last()->geometry();
    auto* strip = panel.chips().first()->parentWidget();
    // Compares the gap left of the first chip with the gap right of the last. QRect::right() is
    // left + width - 1, hence the extra 1; the tolerance of 2 allows for an odd pixel.
    EXPECT_NEAR(first.left(), strip->width() - last.right() - 1, 2);  // centred

    panel.chips()[3]->click();
    EXPECT_EQ(selected, QList<int>{3});
    // The click was only reported. The panel keeps the old selection until its owner sets a new
    // one, so a caller that ignores the callback sees no change.
    EXPECT_TRUE(panel.chips()[2]->isChecked());
    EXPECT_FALSE(panel.chips()[3]->isChecked());

    panel.resize(200, 40);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.arrowsShown());
    auto* bar = panel.findChild<QScrollArea*>()->horizontalScrollBar();
    EXPECT_EQ(bar->value(), 0);
    panel.scrollBy(100);
    // Scrolling is animated, so the value is awaited. The target is capped because the overflow
    // may be less than 100 pixels, depending on the font.
    EXPECT_TRUE(waitUntil([&] { return bar->value() == std::min(100, bar->maximum()); },
                          std::chrono::seconds(2)));

    panel.resize(1000, 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.arrowsShown());
}

// The panel centred between stretches, as filter bars hold it, over a table of bar widths and
// chip counts. Showing the arrows once made them unneeded and hiding them needed again, which
// recursed until the stack overflowed: the sweep passes the widths where that happened.
TEST(CommonControlPanelTest, ArrowsFollowTheWidthWithoutFeedingBackIntoIt) {
    const QStringList texts{u"Titles (12)"_s,   u"Artists (3)"_s,   u"Albums (4)"_s,
                            u"Genres (2)"_s,    u"Playlists (0)"_s, u"Stations (5)"_s,
                            u"Episodes (40)"_s, u"Podcasts (7)"_s};
    for (int count = 1; count <= texts.size(); ++count) {
        QList<QWidget*> labels;
        for (int i = 0; i < count; ++i) labels << new QLabel(texts.at(i));
        QWidget bar;
        auto* row = new QHBoxLayout(&bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        auto* panel = new CommonControlPanel(labels, QList<bool>(count, false), nullptr);
        row->addWidget(panel);
        row->addStretch();
        bar.resize(1400, 40);
        bar.show();
        QCoreApplication::processEvents();
        // The width the chips need without arrows. It is read once per chip count, while the bar
        // is wide, and serves as the reference for the whole sweep.
        const int chips = panel->chips().first()->parentWidget()->minimumSizeHint().width();
        // The window is reused and widened in small steps, so the change from arrows to no arrows
        // happens on a live layout and not on a fresh one.
        for (int width = 160; width <= 1400; width += 3) {
            SCOPED_TRACE(testing::Message()
                         << count << " chips of " << chips << " px in " << width);
            bar.resize(width, 40);
            QCoreApplication::processEvents();
            // The second round handles what the first one posted, so arrows that flip back after a
            // new layout are caught.
            QCoreApplication::processEvents();
            // The arrows must depend on the width of the bar, not on the panel's own, which
            // changes when they appear. Exactly equal widths count as fitting.
            ASSERT_EQ(panel->arrowsShown(), chips > width);
            ASSERT_LE(panel->width(), width);
            if (chips <= width) {
                // Without arrows the panel must not be squeezed by the stretches, or chips would
                // be cut with no way to scroll to them.
                ASSERT_GE(panel->width(), chips);
            }
        }
    }
}

TEST(AudioCardTest, PlayButtonOnlyWithOnPlayAndFocusTintsWithoutIt) {
    int played = 0;
    AudioCard::Params withPlay;
    withPlay.onPlay = [&] { ++played; };
    AudioCard card(withPlay);
    card.show();
    // With onPlay set, the button still waits for the pointer.
    EXPECT_FALSE(card.playButtonVisible());
    EXPECT_TRUE(card.shimmer());  // no picture yet
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.playButtonVisible());
    EXPECT_TRUE(card.isTinted());
    card.playButton()->click();
    EXPECT_EQ(played, 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.playButtonVisible());
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&card, &focus);
    // Keyboard focus marks the card with the same tint as the pointer does, but does not bring up
    // the play button.
    EXPECT_TRUE(card.isTinted());
    EXPECT_FALSE(card.playButtonVisible());

    AudioCard::Params noPlay;
    noPlay.image = new QLabel(u"x"_s);
    // Asking for the button has no effect without an onPlay, since a click would have nothing to
    // run.
    noPlay.showPlayButton = true;
    AudioCard plain(noPlay);
    QCoreApplication::sendEvent(&plain, &enter);
    EXPECT_FALSE(plain.playButtonVisible());
    EXPECT_FALSE(plain.shimmer());

    // The copied parameters hold no image, so no widget ends up belonging to two cards.
    AudioCard::Params shown = withPlay;
    shown.showPlayButton = true;
    AudioCard station(shown);
    // Here the button shows from the start, before any pointer event.
    EXPECT_TRUE(station.playButtonVisible());
}

TEST(AudioCardTest, CaptionShimmersWithoutTextAndCutsAfterTwoLines) {
    AudioCardBottom empty;
    EXPECT_TRUE(empty.shimmer());
    EXPECT_EQ(empty.toolTip(), u""_s);
    AudioCardBottom longText(
        u"A very long album title that surely needs more than two lines of a narrow card caption"_s);
    EXPECT_FALSE(longText.shimmer());
    const QStringList lines = longText.shownLines();
    ASSERT_EQ(lines.size(), 2);
    // The ellipsis belongs at the end of the second line; the first one breaks without a mark.
    EXPECT_TRUE(lines[1].endsWith(u"…"_s));
    // The caption has a fixed size, so cards in a grid line up however long their titles are.
    EXPECT_EQ(longText.size(), QSize(150, 50));
}

TEST(GenreBarTest, GenresTrimmedOnceInOrderWithSeparatorsBetween) {
    auto withGenre = [](std::optional<QString> g) {
        AudioData d;
        d.genre = g;
        return Audio(d);
    };
    QStringList opened;
    GenreBar bar({withGenre(u" Rock"_s), withGenre(u"Rock"_s), withGenre(u""_s), withGenre({}),
                  withGenre(u"Jazz"_s)},
                 [&](const QString& g) { opened << g; });
    // Trimming comes before the comparison, so " Rock" and "Rock" are one genre. The empty and the
    // missing genre add nothing, not even a separator.
    EXPECT_EQ(bar.genres(), (QStringList{u"Rock"_s, u"Jazz"_s}));
    EXPECT_EQ(bar.shownTexts(), (QStringList{u"Rock"_s, u" · "_s, u"Jazz"_s}));
}

// The genres wrap whole where the bar is too narrow, the dot between two of them going at the
// break; and each name shows whole in the width its hint asks for (a hint rounded below the
// exact width the eliding uses gave "Chans… · Ja…" with room to spare).
TEST(GenreBarTest, GenresWrapWholeAndNoRowStartsOrEndsWithASeparator) {
    QList<Audio> audios;
    for (const QString& g : {u"Alternative Rock"_s, u"Chanson française"_s, u"Jazz vocal"_s,
                             u"Musique concrète"_s, u"Oi!"_s, u"Hip-Hop"_s, u"夜のジャズ"_s})
        audios << Audio(AudioData{.genre = g});
    GenreBar bar(audios, {});
    bar.show();
    const auto names = bar.findChildren<TapAbleText*>();
    // Seven different genres give seven names; none is merged or left out before the widths are
    // tried.
    ASSERT_EQ(names.size(), 7);
    for (int width : {2000, 400, 260, 150}) {
        // The bar has no parent layout to ask for the height that goes with a width, so the test
        // does it.
        bar.resize(width, bar.heightForWidth(width));
        QCoreApplication::processEvents();
        QMap<int, QList<QWidget*>> rows;  // by top, left to right
        // Separators at a line break are hidden but still exist as children, so only visible items
        // are put into rows.
        for (QWidget* item : bar.findChildren<QWidget*>())
            if (item->isVisible()) rows[item->y()] << item;
        for (auto& row : rows) {
            std::sort(row.begin(), row.end(),
                      [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
            // The separators are QLabels and the names are not, so a null cast means that the row
            // begins with a name.
            EXPECT_EQ(qobject_cast<QLabel*>(row.first()), nullptr) << width;
            EXPECT_EQ(qobject_cast<QLabel*>(row.last()), nullptr) << width;
        }
        // The bar wraps exactly when it is narrower than its hint. Wrapping with room to spare
        // would fail here, and so would failing to wrap.
        EXPECT_EQ(rows.size() > 1, width < bar.sizeHint().width()) << width;
        for (TapAbleText* name : names) {
            EXPECT_TRUE(name->isVisible());
            // shownText() is what remains after eliding, so equality means that the name was not
            // cut.
            EXPECT_EQ(name->shownText(), name->text()) << width;
        }
        EXPECT_EQ(bar.height(), bar.heightForWidth(width));
    }
}

TEST(AudioPageHeaderTest, SubtitleLineRules) {
    AudioPageHeader::Params none;
    none.title = u"T"_s;
    AudioPageHeader plain(none);
    // An unset subtitle means no line at all, while the empty one below keeps the line for the
    // label alone.
    EXPECT_EQ(plain.subTitleLine(), nullptr);

    AudioPageHeader::Params empty = none;
    empty.subTitle = u""_s;
    AudioPageHeader labelOnly(empty);
    ASSERT_NE(labelOnly.subTitleLine(), nullptr);
    EXPECT_FALSE(labelOnly.showsSubTitle());
    bool dot = false;
    // Searches all labels because the dot has no accessor; it must not trail behind a label with
    // nothing after it.
    for (auto* l : labelOnly.subTitleLine()->findChildren<QLabel*>()) dot |= l->text() == u"·"_s;
    EXPECT_FALSE(dot);

    AudioPageHeader::Params full = none;
    full.subTitle = u"Artist"_s;
    AudioPageHeader both(full);
    EXPECT_TRUE(both.showsSubTitle());
}

// A title of more than two lines ends with an ellipsis within the two lines the header gives
// it (not cut off unmarked), and a long subtitle shrinks while the label keeps its word.
TEST(AudioPageHeaderTest, LongTextsAreElidedWhereTheReaderSeesIt) {
    AudioPageHeader::Params params;
    params.title =
        u"A Very Long Album Title That Surely Does Not Fit In One Line Of The Card "
        u"Nor In Two Lines Of The Header"_s;
    params.subTitle = u"The Extraordinarily Long-Named Philharmonic Orchestra and Friends"_s;
    AudioPageHeader header(params);
    header.resize(340, 400);
    header.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&header));
    QCoreApplication::processEvents();
    QLabel* title = header.titleLabel();
    EXPECT_TRUE(title->text().endsWith(u"…"_s)) << title->text().toStdString();
    // The header breaks the title itself, so one newline means exactly two lines.
    EXPECT_EQ(title->text().count(u'\n'), 1) << title->text().toStdString();
    const QFontMetrics metrics(title->font());
    for (const QString& line : title->text().split(u'\n'))
        EXPECT_LE(metrics.horizontalAdvance(line), title->width());
    EXPECT_GE(title->height(), title->sizeHint().height());
    // The tooltip keeps the full text, which the elided title no longer shows.
    EXPECT_EQ(title->toolTip(), params.title);

    const auto texts = header.subTitleLine()->findChildren<TapAbleText*>();
    ASSERT_EQ(texts.size(), 2);
    // The first text is the label and the second the subtitle. When space is short only the
    // subtitle gives way, so the label has at least its hint and the subtitle has less.
    EXPECT_GE(texts[0]->width(), texts[0]->sizeHint().width()) << texts[0]->text().toStdString();
    EXPECT_LT(texts[1]->width(), texts[1]->sizeHint().width());

    // A subtitle that fits the header's width, but not beside the label, goes whole to a line
    // of its own instead of being cut; with room, all stays on one line.
    AudioPageHeader::Params wrapping = params;
    wrapping.subTitle = u"Oscar & the Giants of the Long Name"_s;
    AudioPageHeader second(wrapping);
    second.show();
    const auto parts = second.subTitleLine()->findChildren<TapAbleText*>();
    ASSERT_EQ(parts.size(), 2);
    // Room for the subtitle (within the margins of 20), not for the label beside it.
    const int narrow = parts[1]->sizeHint().width() + 40 + 10;
    // These two checks guard the test itself: the width has to be one the header can take, yet too
    // small for both texts side by side. With another font either could fail.
    ASSERT_GE(narrow, second.minimumSizeHint().width());
    ASSERT_LT(narrow, parts[0]->sizeHint().width() + parts[1]->sizeHint().width() + 40);
    second.resize(narrow, 400);
    QCoreApplication::processEvents();
    QLabel* dot = nullptr;
    for (auto* l : second.subTitleLine()->findChildren<QLabel*>())
        if (l->text() == u"·"_s) dot = l;
    ASSERT_NE(dot, nullptr);
    EXPECT_GT(parts[1]->y(), parts[0]->y());
    EXPECT_GE(parts[1]->width(), parts[1]->sizeHint().width());
    EXPECT_EQ(parts[1]->shownText(), *wrapping.subTitle);
    EXPECT_FALSE(dot->isVisible());  // no line ends with the dot
    // Two rows need at least twice the height of one; otherwise the second would overlap what
    // comes below the line.
    EXPECT_GE(second.subTitleLine()->height(), 2 * parts[0]->height());
    second.resize(800, 400);
    QCoreApplication::processEvents();
    // The same header goes back to one line when widened, with the dot visible again, so wrapping
    // is decided anew at each resize.
    EXPECT_EQ(parts[1]->y(), parts[0]->y());
    EXPECT_GE(parts[1]->width(), parts[1]->sizeHint().width());
    EXPECT_TRUE(dot->isVisible());
}

TEST(HtmlTextTest, ColourIgnoresOpacityAndOnlyWebLinksOpen) {
    QColor half(0x12, 0xab, 0xcd, 0x80), full(0x12, 0xab, 0xcd);
    // The half-transparent and the opaque colour must give the same declarations: the alpha is
    // dropped, not mixed into the colour.
    EXPECT_EQ(HtmlText::styleDeclarations(half, false, HtmlText::Align::center),
              HtmlText::styleDeclarations(full, false, HtmlText::Align::center));
    // The colour is the first declaration, written as six upper-case digits without alpha.
    EXPECT_EQ(HtmlText::styleDeclarations(full, false, HtmlText::Align::center).first().second,
              u"#12ABCD"_s);
    const auto oneLine = HtmlText::styleDeclarations(full, true, HtmlText::Align::justify);
    EXPECT_EQ(oneLine.size(), 9);
    // The alignment comes last of the nine declarations when the text is limited to one line.
    EXPECT_EQ(oneLine.last(), (std::pair{u"text-align"_s, u"justify"_s}));
    EXPECT_TRUE(HtmlText::isOpenableLink(QUrl(u"https://example.org/a"_s)));
    EXPECT_TRUE(HtmlText::isOpenableLink(QUrl(u"mailto:a@b.c"_s)));
    // Only the scheme decides. Local files, scripts and network shares are refused, because the
    // text may come from a feed and a click would hand the link to the system.
    EXPECT_FALSE(HtmlText::isOpenableLink(QUrl(u"file:///etc/passwd"_s)));
    EXPECT_FALSE(HtmlText::isOpenableLink(QUrl(u"javascript:alert(1)"_s)));
    EXPECT_FALSE(HtmlText::isOpenableLink(QUrl(u"smb://host/share"_s)));

    HtmlText text(u"<p>Hello <b>world</b><img src=\"file:///etc/hostname\"></p>"_s);
    // Only the start is compared, which leaves room for whatever the image puts after the text.
    EXPECT_TRUE(text.plainText().startsWith(u"Hello world"_s));
}

// Starts the fake player before each test and stops it afterwards; the scope, service and engine
// used below come from the base class.
class AvatarPlayButtonTest : public FakePlayerTest {
protected:
    void SetUp() override { startPlayer(false); }
    void TearDown() override { stopPlayer(); }
};

TEST_F(AvatarPlayButtonTest, PauseOnlyWhileThisPagesQueuePlays) {
    int pressed = 0;
    ScopeTileListEnvironment environment(*scope);
    AvatarPlayButton button(
        *scope, u"album-1"_s, AudioPageType::album, [&] { ++pressed; }, &environment);
    EXPECT_FALSE(button.showsPause());
    AudioData d;
    d.path = u"/a.mp3"_s;
    awaitSync(service->play({Audio(d)}, u"album-1"_s));
    // The fake engine is made to report that it is playing. The pause icon needs both this and a
    // queue with the page's id.
    Q_EMIT engine->playingChanged(true);
    settle();
    EXPECT_TRUE(button.showsPause());
    // The new queue holds the same audio and playback has not stopped, so only the queue's id can
    // turn the icon back.
    service->setQueue(Queue(u"other"_s, {Audio(d)}));
    settle();
    EXPECT_FALSE(button.showsPause());
    button.click();
    // The click runs the callback handed to the button; the test's callback only counts, so the
    // player is left as it is.
    EXPECT_EQ(pressed, 1);

    // Under the application's style sheet, whose tool buttons have a smaller minimum, the
    // button keeps its whole circle in a column with room to spare.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* inColumn =
        new AvatarPlayButton(*scope, u"album-1"_s, AudioPageType::album, {}, &environment);
    column->addWidget(inColumn);
    // And in a control panel's row, with the layout's own margins.
    auto* panel = new QWidget;
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    auto* inRow =
        new AvatarPlayButton(*scope, u"album-1"_s, AudioPageType::album, {}, &environment);
    row->addWidget(inRow);
    row->addStretch();
    column->addWidget(panel);
    column->addStretch();
    host.resize(300, 400);
    host.show();
    settle();
    // The theme's sheet arrives while the window is shown, as at start-up.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(ThemePalette::styleSheet(ThemeController::current()));
    settle();
    // Both buttons must have the same size, whether the column or the row lays them out, and
    // although the sheet came after the first layout.
    EXPECT_EQ(inColumn->size(), QSize(61, 51));
    EXPECT_EQ(inRow->size(), QSize(61, 51));
    qApp->setStyleSheet(before);
}

}  // namespace
