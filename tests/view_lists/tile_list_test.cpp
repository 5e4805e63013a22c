/*
 * Checks audio list rows at three levels: pure layout and tile rules computed from a width, a
 * title count and a page type, the item model, and live widgets driven by synthetic input. The
 * widget tests build a list over a fake environment that logs calls as strings, click on rects the
 * view itself reports, then compare the log. A second fixture swaps the fake for an environment
 * over a running player with a fake engine. Widgets need their events processed before geometry or
 * state is read, so the tests call processEvents, settle or waitUntil between acting and checking.
 */
#include "support/fake_tile_list_environment.h"

#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/tiles/audio_tile_list_model.h"
#include "common/view/tiles/local_audio_tile.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "common/view/tiles/tile_layout.h"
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

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a value that depends only on its arguments, so a test can call title(3) again and compare
// it with row 3. Artists repeat after 7 titles and albums after 11: title(8) has "Artist 1" but
// "Album 8". Expectations that quote an artist therefore use small indexes, where the number
// equals the row.
Audio title(int i, std::optional<qint64> disc = {}, std::optional<qint64> discTotal = {}) {
    AudioData d;
    d.path = u"/music/%1.mp3"_s.arg(i);
    d.title = u"Title %1"_s.arg(i);
    d.artist = u"Artist %1"_s.arg(i % 7);
    d.album = u"Album %1"_s.arg(i % 11);
    d.trackNumber = i;
    d.discNumber = disc;
    d.discTotal = discTotal;
    // The index adds mere milliseconds, so durations differ between titles yet read the same on
    // screen: title(65) lasts 200065 ms, which is 200 whole seconds, or 03:20.
    d.durationMs = 200000.0 + i;
    return Audio(d);
}

QList<Audio> titles(int n) {
    QList<Audio> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) list << title(i);
    return list;
}

// Sets neither path, artist nor album, so a test can use it for rows that have no file to look for
// and nothing to like.
Audio station() {
    AudioData d;
    d.audioType = AudioType::radio;
    d.uuid = u"uuid-1"_s;
    d.url = u"http://radio.invalid/stream"_s;
    d.title = u"Station"_s;
    return Audio(d);
}

LocalAudioTile tileOf(Audio audio, AudioPageType page = AudioPageType::none) {
    LocalAudioTile t;
    t.audio = std::move(audio);
    t.audioPageType = page;
    return t;
}

TEST(TileLayoutTest, WidthRulesAreStrict) {
    struct Case {
        double width;
        AudioPageType page;
        AudioTileStyle style;
        bool sub, duration, albumColumn;
    };
    // Each threshold is tested on both sides: 500 and 501 for the compact style, 1000 and 1001 for
    // the duration, 1200 and 1201 for the album column. The last rows hold the width at 1201 and
    // vary the page, because there the page type alone decides whether the column appears.
    const Case cases[] = {
        {500, AudioPageType::playlist, AudioTileStyle::normal, false, false, false},
        {501, AudioPageType::playlist, AudioTileStyle::compact, true, false, false},
        {1000, AudioPageType::playlist, AudioTileStyle::compact, true, false, false},
        {1001, AudioPageType::playlist, AudioTileStyle::compact, true, true, false},
        {1200, AudioPageType::allTitlesView, AudioTileStyle::compact, true, true, false},
        {1201, AudioPageType::allTitlesView, AudioTileStyle::compact, true, true, true},
        {1201, AudioPageType::playlist, AudioTileStyle::compact, true, true, true},
        {1201, AudioPageType::album, AudioTileStyle::compact, true, true, false},
        {1201, AudioPageType::artist, AudioTileStyle::compact, true, true, false},
        {1201, AudioPageType::likedAudio, AudioTileStyle::compact, true, true, false},
    };
    for (const Case& c : cases) {
        // The count of 10 stays well under the 500 titles at which leading images are dropped, so
        // only width and page vary here.
        const TileLayout l = TileLayout::forList(c.width, 10, c.page);
        LocalAudioTile tile = tileOf(title(1), c.page);
        // The layout holds per-list answers and the tile per-row ones. The album column is asked
        // of the tile, after the layout's answer has been copied into it.
        tile.showAlbum = l.showAlbum;
        tile.audioTileStyle = l.style;
        EXPECT_EQ(l.style, c.style) << c.width;
        EXPECT_EQ(l.showSubTitleColumn, c.sub) << c.width;
        EXPECT_EQ(l.showDuration, c.duration) << c.width;
        EXPECT_EQ(tile.showsAlbumColumn(), c.albumColumn)
            << c.width << " " << toDebugText(c.page).toStdString();
    }
}

TEST(TileLayoutTest, CoversOnlyBelow500TitlesAndNeverInTheAllTitlesView) {
    struct Case {
        qsizetype count;
        AudioPageType page;
        LocalAudioTile::Leading leading;
    };
    // The count limit also applies to album pages: at 499 titles a row leads with its track
    // number, at 500 with the type icon. The entry with 3 titles shows that the all-titles page
    // gets the icon however short the list is.
    const Case cases[] = {
        {499, AudioPageType::playlist, LocalAudioTile::Leading::image},
        {500, AudioPageType::playlist, LocalAudioTile::Leading::typeIcon},
        {499, AudioPageType::album, LocalAudioTile::Leading::trackNumber},
        {500, AudioPageType::album, LocalAudioTile::Leading::typeIcon},
        {3, AudioPageType::allTitlesView, LocalAudioTile::Leading::typeIcon},
    };
    for (const Case& c : cases) {
        const TileLayout l = TileLayout::forList(800, c.count, c.page);
        LocalAudioTile tile = tileOf(title(1), c.page);
        tile.showLeadingImage = l.showLeadingImage;
        EXPECT_EQ(tile.leading(), c.leading) << c.count << " " << toDebugText(c.page).toStdString();
        // Hover and playback win over whatever the layout chose, so these two expectations are the
        // same for every case. Hover is cleared before the row is made current, so that the pause
        // button is shown to come from selection and playing alone.
        tile.hovered = true;
        EXPECT_EQ(tile.leading(), LocalAudioTile::Leading::playButton);
        tile.hovered = false;
        tile.selected = true;
        tile.isPlayerPlaying = true;
        EXPECT_EQ(tile.leading(), LocalAudioTile::Leading::pauseButton);
    }
}

TEST(LocalAudioTileTest, SecondLineDurationAndTrailing) {
    // Disc 1 of 2: on an album page the disc number takes the second line, and it leads nowhere
    // when tapped. With a total of 1, below, the number would tell nothing and the artist returns.
    LocalAudioTile album = tileOf(title(1, 1, 2), AudioPageType::album);
    EXPECT_EQ(album.secondLine().text, u"Disc 1"_s);
    EXPECT_FALSE(album.secondLine().tappable);
    album.audio = title(1, 1, 1);
    EXPECT_EQ(album.secondLine().text, u"Artist 1"_s);
    LocalAudioTile artist = tileOf(title(3), AudioPageType::artist);
    EXPECT_EQ(artist.secondLine().text, u"Album 3"_s);
    // A default Audio has no title or artist; both lines fall back to "Unknown", while the search
    // term further down keeps the empty parts and becomes just the separator.
    LocalAudioTile unknown = tileOf(Audio(), AudioPageType::playlist);
    EXPECT_EQ(unknown.titleText(), u"Unknown"_s);
    EXPECT_EQ(unknown.secondLine().text, u"Unknown"_s);

    LocalAudioTile radio = tileOf(station(), AudioPageType::playlist);
    EXPECT_FALSE(radio.hasLikeButton());
    EXPECT_TRUE(radio.durationText().isEmpty());
    EXPECT_FALSE(radio.allowRemove());
    EXPECT_EQ(tileOf(title(65)).durationText(), u"03:20"_s);
    EXPECT_TRUE(tileOf(title(1), AudioPageType::likedAudio).allowRemove());
    EXPECT_EQ(tileOf(title(2)).searchTerm(), u"Artist 2 - Title 2"_s);
    EXPECT_EQ(tileOf(Audio()).searchTerm(), u" - "_s);
    EXPECT_FALSE(LocalAudioTile{}.trailingOpaque());
    EXPECT_TRUE(LocalAudioTile{.liked = true}.trailingOpaque());
}

TEST(AudioTileListModelTest, PassesTheModelTesterAndFindsRowsByIdentity) {
    AudioTileListModel model;
    // Attached before any data is set, so the model's change signals are checked during both
    // setAudios calls. In Fatal mode a broken model contract aborts the run instead of logging a
    // warning.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setAudios(titles(100));
    EXPECT_EQ(model.rowCount(), 100);
    // The argument is a freshly built Audio, so the lookup has to match by value and not by
    // object. A title that occurs twice gives both rows, in ascending order, as the last
    // expectation shows.
    EXPECT_EQ(model.rowsOf(title(42)), QList<int>{42});
    EXPECT_TRUE(model.rowsOf(station()).isEmpty());
    model.setAudios({title(1), title(2), title(1)});
    EXPECT_EQ(model.rowsOf(title(1)), (QList<int>{0, 2}));
}

// Owns what the views borrow. The scope is built from the registry and so must be declared after
// it. Views are locals of a test body and are destroyed before these members, which keeps the
// environment pointer and the callbacks' captured this valid for a view's whole life.
class TileListTest : public ::testing::Test {
protected:
    // Returns a view that is already shown and laid out, so its rects can be clicked at once. The
    // default width of 800 gives compact rows without duration or album column; tests that need
    // the album column pass 1300.
    std::unique_ptr<SliverLocalAudioTileList> list(QList<Audio> audios,
                                                   AudioPageType page = AudioPageType::playlist,
                                                   bool playWholeList = true, int width = 800) {
        SliverLocalAudioTileList::Params p;
        p.audios = std::move(audios);
        p.pageId = u"page"_s;
        p.audioPageType = page;
        p.playWholeList = playWholeList;
        p.environment = &env;
        p.onSubTitleTap = [this](const QString& text) { subTitleTaps << text; };
        // Dereferences the album without a check, so an album tap may only be made on a row that
        // has one.
        p.onAlbumTap = [this](const Audio& a) { albumTaps << *a.album(); };
        auto view = std::make_unique<SliverLocalAudioTileList>(scope, std::move(p));
        view->resize(width, 600);
        view->show();
        // Delivers the pending show and resize events; without this the rects could still reflect
        // the size before the resize.
        QCoreApplication::processEvents();
        return view;
    }

    // Rects are in viewport coordinates, hence the click goes to the viewport and not to the view.
    // A failed ASSERT leaves only this helper: the test itself carries on and then usually fails
    // on the missing call.
    static void click(SliverLocalAudioTileList& view, const QRect& r) {
        ASSERT_TRUE(r.isValid());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
    }

    ServiceRegistry services;
    StateScope scope{services, {}};
    FakeTileListEnvironment env;
    QStringList subTitleTaps, albumTaps;
};

TEST_F(TileListTest, ATapPlaysTheListFromTheRowAndTogglesTheCurrentRow) {
    auto view = list(titles(20));
    click(*view, view->titleRect(3));
    // The entry reads page id, number of audios handed over, start index.
    EXPECT_EQ(env.calls, QStringList{u"play:page:20:3"_s});

    // The same tap now means something else: on the current row it pauses while playing and
    // resumes while paused, and it does not start the list again.
    env.setCurrent(title(3), true);
    click(*view, view->titleRect(3));
    env.setCurrent(title(3), false);
    click(*view, view->leadingRect(3));  // the current row shows its play button
    EXPECT_EQ(env.calls, (QStringList{u"play:page:20:3"_s, u"pause"_s, u"resume"_s}));

    // Only the row's audio when the list is not played whole: the index lies beyond it.
    auto single = list(titles(20), AudioPageType::playlist, false);
    // Both views report to the one environment of the fixture, so the earlier entries have to go
    // first.
    env.calls.clear();
    click(*single, single->titleRect(5));
    EXPECT_EQ(env.calls, QStringList{u"play:page:1:5"_s});
    ASSERT_EQ(env.lastPlayed.size(), 1);
    EXPECT_EQ(env.lastPlayed[0], title(5));
}

TEST_F(TileListTest, SubTitleAlbumAndLikeClicks) {
    auto view = list(titles(5), AudioPageType::playlist, true, 1300);
    click(*view, view->secondLineRect(2));
    click(*view, view->albumRect(4));
    EXPECT_EQ(subTitleTaps, QStringList{u"Artist 2"_s});
    EXPECT_EQ(albumTaps, QStringList{u"Album 4"_s});
    // Taps on the second line and the album go to their callbacks and must not start playback as
    // well.
    EXPECT_TRUE(env.calls.isEmpty());

    click(*view, view->likeRect(1));
    EXPECT_TRUE(view->isLiked(title(1)));
    click(*view, view->likeRect(1));
    EXPECT_EQ(env.calls, (QStringList{u"like:1"_s, u"unlike:1"_s}));

    // A station has no like button.
    auto radio = list({station()});
    // The rect is still valid for a station, otherwise click would stop at its assertion; the
    // press simply yields no like call. The count of 2 is the like and unlike from above.
    click(*radio, radio->likeRect(0));
    EXPECT_EQ(env.calls.size(), 2);
}

// A right-to-left list is the mirror image: the leading part (cover, play button) on the
// right, the option button on the left, the title between; clicks find the mirrored parts.
TEST_F(TileListTest, ARightToLeftRowIsMirroredAndItsPartsStillAnswerClicks) {
    auto view = list(titles(5), AudioPageType::playlist, true, 800);
    view->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    const int middle = view->viewport()->width() / 2;
    const QRect leading = view->leadingRect(1);
    const QRect titleArea = view->titleRect(1);
    const QRect like = view->likeRect(1);
    EXPECT_GT(leading.left(), middle);
    EXPECT_GT(titleArea.left(), middle);
    EXPECT_LT(titleArea.right(), leading.left());
    EXPECT_LT(like.right(), middle);
    EXPECT_LT(view->secondLineRect(1).right(), titleArea.left());

    // The cover is painted where the layout puts it: on the right.
    QImage image(view->viewport()->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; filling it makes places the view leaves unpainted equal
    // in every run.
    image.fill(Qt::transparent);
    view->viewport()->render(&image);
    // Against the row's background, taken in the gap before the leading part.
    const QRgb background = image.pixel(leading.left() - 8, leading.center().y());
    // Counts the pixels that differ from the background. QRect's right() and bottom() are the last
    // pixels inside it, so both loops include them.
    auto painted = [&image, background](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += image.pixel(x, y) != background;
        return n;
    };
    // The two limits leave a gap so that text or an icon at the left end cannot pass for a cover.
    // For a part of 48 by 48, that is 2304 pixels, the right side needs more than 768 and the left
    // end fewer than 576.
    EXPECT_GT(painted(leading), leading.width() * leading.height() / 3);
    const QRect leftEnd(0, leading.top(), leading.width(), leading.height());
    EXPECT_LT(painted(leftEnd), leading.width() * leading.height() / 4);

    click(*view, titleArea);
    EXPECT_EQ(env.calls, QStringList{u"play:page:5:1"_s});
    click(*view, like);
    EXPECT_TRUE(view->isLiked(title(1)));
}

// A title whose file is gone shows it before it is played, and still plays; only the files
// of rows in sight are looked at, on a worker.
TEST_F(TileListTest, ATitleWhoseFileIsGoneIsMarkedAndStillPlays) {
    QTemporaryDir dir;
    const QString here = dir.filePath(u"here.mp3"_s);
    // The temporary QFile closes at the end of the statement and leaves an empty file, which is
    // enough because existence is what counts. The directory object must outlive the views, since
    // its destructor removes the file.
    ASSERT_TRUE(QFile(here).open(QIODevice::WriteOnly));
    QList<Audio> audios = titles(3000);  // their files never existed
    AudioData kept;
    kept.path = here;
    kept.title = u"Kept"_s;
    kept.artist = u"Artist"_s;
    audios[0] = Audio(kept);
    audios[2] = station();
    auto view = list(audios, AudioPageType::playlist);
    // Paints at once, which brings the visible rows' files up for checking. The answer arrives
    // later from the worker, so the test waits for it.
    view->repaint();
    ASSERT_TRUE(waitUntil([&] { return view->tileAt(1).fileMissing; }));
    EXPECT_FALSE(view->tileAt(0).fileMissing);
    EXPECT_EQ(view->tileAt(0).secondLine().text, u"Artist"_s);
    // A station has no path, so there is no file that could be missing.
    EXPECT_FALSE(view->tileAt(2).fileMissing);
    EXPECT_EQ(view->tileAt(1).secondLine().text, u"File not found"_s);
    // Row 2999 is missing on disk too, but far out of sight; false here means it was not looked
    // up.
    EXPECT_FALSE(view->isFileMissing(u"/music/2999.mp3"_s));

    // The mark is no link to an artist, and the row still plays.
    click(*view, view->secondLineRect(1));
    EXPECT_TRUE(subTitleTaps.isEmpty());
    click(*view, view->titleRect(1));
    // One entry after two clicks: the click on the mark neither opened an artist nor started
    // playback.
    EXPECT_EQ(env.calls, QStringList{u"play:page:3000:1"_s});

    // The wide rows show it in the artist column.
    auto wide = list(audios, AudioPageType::playlist, true, 1300);
    wide->repaint();
    ASSERT_TRUE(waitUntil([&] { return wide->tileAt(3).fileMissing; }));
    EXPECT_EQ(wide->tileAt(3).secondLine().text, u"File not found"_s);
    EXPECT_FALSE(wide->secondLineRect(3).isEmpty());
}

TEST_F(TileListTest, RowsFollowThePlayerByRepaintingOnlyTheRowsConcerned) {
    auto view = list(titles(10000), AudioPageType::allTitlesView);
    view->repaint();
    // Drops the count of the first paint, so the limits below measure what comes after the player
    // change.
    view->resetPaintedRows();
    env.setCurrent(title(2), true);
    view->repaint();
    // A full repaint paints only what is in sight, never the whole list.
    EXPECT_LT(view->paintedRows(), 40);
    EXPECT_GT(view->paintedRows(), 0);
    EXPECT_TRUE(view->tileAt(2).selected);
    EXPECT_TRUE(view->tileAt(2).isPlayerPlaying);
    EXPECT_FALSE(view->tileAt(3).selected);

    view->scrollToBottom();
    QCoreApplication::processEvents();
    view->resetPaintedRows();
    view->repaint();
    EXPECT_LT(view->paintedRows(), 40);
    // A point 10 pixels above the bottom edge falls inside the last visible row. An empty spot
    // there would give row -1 and fail too.
    EXPECT_TRUE(view->indexAt(view->viewport()->rect().bottomLeft() - QPoint(0, 10)).row() > 9900);
}

// In a narrow page the header scrolls away with the list in one scroll, the control panel
// stays pinned, and the list, grown to its whole height inside that scroll, still paints
// only the rows in sight.
TEST_F(TileListTest, ANarrowPageScrollsAsOnePageAndTheListStaysLazy) {
    auto owned = list(titles(2000), AudioPageType::album, true, 600);
    // The page takes the list into its own widget tree and Qt deletes it with its parent, so the
    // unique_ptr has to let go first or the list would be deleted twice.
    SliverLocalAudioTileList* rows = owned.release();
    auto* header = new QLabel(u"Header"_s);
    header->setFixedHeight(300);
    auto* panel = new QLabel(u"Panel"_s);
    AdaptiveMultiLayoutBody page(header, panel, rows);
    page.resize(600, 500);
    page.show();
    settle();
    ASSERT_FALSE(page.isSideBySide());
    auto* scroll = page.findChild<QScrollArea*>(u"pageScroll"_s);
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The whole list lies in the page's scroll, none in the list's own.
    EXPECT_EQ(rows->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(bar->maximum(), 2000 * 50);
    // The list is as tall as all its rows together, which is why its own scroll bar has no range
    // left and the page's bar covers everything.
    EXPECT_EQ(rows->height(), 2000 * (rows->sizeHintForRow(0)));

    // A wheel turn over the list moves the page.
    const QPoint over = rows->viewport()->mapFrom(scroll->viewport(), QPoint(300, 450));
    // An angle delta of -120 is one notch towards the user, which scrolls down and so raises the
    // bar's value.
    QWheelEvent wheel(over, rows->viewport()->mapToGlobal(over), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    // As from the window system: spontaneous, so the list passes it on to the page.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(rows->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);

    bar->setValue(1000 * rows->sizeHintForRow(0));
    settle();
    // The header is gone above, the panel sits at the top of the view.
    EXPECT_LT(header->mapTo(scroll->viewport(), QPoint(0, header->height())).y(), 0);
    auto* pinned = page.findChild<QWidget*>(u"pinnedControlPanel"_s);
    ASSERT_NE(pinned, nullptr);
    EXPECT_EQ(pinned->mapTo(scroll->viewport(), QPoint()).y(), 0);
    EXPECT_TRUE(panel->isVisible());

    // Reset after settling, so paints caused by the scrolling itself do not count.
    rows->resetPaintedRows();
    // The whole page's content: clipped to what is in sight, so only those rows paint.
    scroll->widget()->repaint();
    EXPECT_GT(rows->paintedRows(), 0);
    EXPECT_LT(rows->paintedRows(), 20);  // about 500 px of rows, not 2000 of them
    const int listTop = rows->mapTo(scroll->widget(), QPoint()).y();
    const QModelIndex seen =
        rows->indexAt(rows->viewport()->mapFrom(scroll->viewport(), QPoint(300, 200)));
    // The point's height in the page content, less the list's top, divided by the row height,
    // gives the row. With a bar value of 50000, a list top of 360 and rows of 50 pixels: (50000 +
    // 200 - 360) / 50 = 996, the fraction dropped.
    EXPECT_EQ(seen.row(), (bar->value() + 200 - listTop) / rows->sizeHintForRow(0));

    // Back to side by side: the list scrolls itself again.
    page.resize(1000, 500);
    settle();
    EXPECT_TRUE(page.isSideBySide());
    // A range above 0 shows the list has given up its full height and is once more smaller than
    // its content.
    EXPECT_GT(rows->verticalScrollBar()->maximum(), 0);
}

// Side by side, the control panel stands centred under the header (the play button sat at
// the left of a centred header).
TEST_F(TileListTest, SideBySideTheControlPanelIsCentredUnderTheHeader) {
    auto* header = new QLabel(u"Header"_s);
    header->setAlignment(Qt::AlignHCenter);
    auto* panel = new QLabel(u"Play"_s);
    panel->setFixedSize(50, 50);
    AdaptiveMultiLayoutBody page(header, panel, new QLabel(u"Body"_s));
    page.resize(1100, 600);
    page.show();
    settle();
    ASSERT_TRUE(page.isSideBySide());
    const int headerCentre = header->mapTo(&page, header->rect().center()).x();
    const int panelCentre = panel->mapTo(&page, panel->rect().center()).x();
    // QRect::center rounds to whole pixels for each widget, so the centres may differ slightly
    // even when the layout is right.
    EXPECT_NEAR(panelCentre, headerCentre, 2);
}

TEST_F(TileListTest, TheWidthOfTheListDecidesTheRows) {
    auto view = list(titles(10), AudioPageType::playlist, true, 400);
    EXPECT_EQ(view->tileLayout().style, AudioTileStyle::normal);
    // The layout is read straight after the call, with no events processed between, so the new
    // width must take effect immediately. 501 is enough for compact rows but not for the duration,
    // which needs more than 1000.
    view->setAvailableWidth(501);
    EXPECT_EQ(view->tileLayout().style, AudioTileStyle::compact);
    EXPECT_FALSE(view->tileLayout().showDuration);
    view->setAvailableWidth(1201);
    EXPECT_TRUE(view->tileLayout().showAlbum);
}

// Through the real player managers: the list plays, pauses and resumes the player.
class TileListPlayerTest : public FakePlayerTest {
protected:
    void SetUp() override {
        startPlayer(false);
        // Held by pointer because it can only be built once startPlayer has provided the scope.
        // For the same reason it goes before stopPlayer in TearDown, while what it refers to still
        // exists.
        environment = std::make_unique<ScopeTileListEnvironment>(*scope);
    }
    void TearDown() override {
        environment.reset();
        stopPlayer();
    }

    std::unique_ptr<ScopeTileListEnvironment> environment;
};

TEST_F(TileListPlayerTest, TapsPlayPauseAndResumeThroughTheManagers) {
    SliverLocalAudioTileList::Params p;
    p.audios = titles(8);
    p.pageId = u"album-7"_s;
    p.audioPageType = AudioPageType::album;
    p.environment = environment.get();
    // Never shown: tapRow acts on a row without a mouse or geometry. As a local it is destroyed
    // before TearDown releases the environment it points to.
    SliverLocalAudioTileList view(*scope, std::move(p));

    view.tapRow(4);
    settle();
    ASSERT_TRUE(service->audio().has_value());
    EXPECT_EQ(*service->audio(), title(4));
    EXPECT_EQ(service->queue().name(), u"album-7"_s);
    EXPECT_EQ(service->queue().size(), 8);
    // The engine is a fake, so the test reports the start of playback itself. The row takes its
    // playing state from this, and the next tap then pauses.
    Q_EMIT engine->playingChanged(true);
    settle();
    EXPECT_TRUE(view.tileAt(4).selected);
    EXPECT_TRUE(view.tileAt(4).isPlayerPlaying);

    // Cleared before each tap, so that contains can only find a call caused by that tap. Other
    // engine calls beside it are allowed.
    engine->calls.clear();
    view.tapRow(4);
    settle();
    EXPECT_TRUE(engine->calls.contains(u"pause"_s)) << engine->calls.join(u',').toStdString();
    Q_EMIT engine->playingChanged(false);
    settle();
    engine->calls.clear();
    view.tapRow(4);
    settle();
    // Resuming reaches the engine as playOrPause, which is why the player has to know it is paused
    // before the tap.
    EXPECT_TRUE(engine->calls.contains(u"playOrPause"_s)) << engine->calls.join(u',').toStdString();
}

}  // namespace
