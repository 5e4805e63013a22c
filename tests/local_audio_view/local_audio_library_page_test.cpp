/*
 * Drives the library page from outside, through settings, clicks and providers, and checks what it
 * shows, stores, queries and paints. Most tests write files, set the music folder and await a scan
 * before opening the page; those about the first load, failures or a missing folder let the page
 * load by itself. Work finishes on other threads and through the event loop, so an expected result
 * is awaited with waitUntil, while the absence of one is checked after settle(). Tab views can be
 * replaced when the page rebuilds, so they are usually fetched again through tab() instead of
 * being kept.
 */
#include "library_view_fixture.h"

#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "local_audio/manager/find_all_album_ids_manager.h"
#include "local_audio/manager/local_audio_manager.h"
#include "local_audio/manager/local_cover_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/manager/tracks_synced_manager.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/library_cell_source.h"
#include "local_audio/view/library_load_error.h"
#include "local_audio/view/local_audio_control_panel.h"
#include "local_audio/view/local_audio_library_page.h"
#include "local_audio/view/round_cell_grid.h"
#include "local_audio/view/round_covers.h"
#include "player/manager/queue_manager.h"
#include "settings/manager/settings_manager.h"
#include "settings/manager/settings_scroll_index.h"

#include "common/view/build_context_x.h"
#include "common/view/dialogs/toast.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_palette.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <algorithm>

namespace {

class LocalAudioLibraryPageTest : public LibraryViewTest {
protected:
    // Owned by the fixture's window, which deletes it in TearDown.
    LocalAudioLibraryPage* page = nullptr;

    // Waits for the progress to go, not for the tab's content, so callers still wait for the list
    // they need. A failed ASSERT here leaves this helper alone; the test goes on.
    void openLoaded() {
        page = show(new LocalAudioLibraryPage(*scope));
        ASSERT_TRUE(waitUntil([&] { return !page->showsProgress(); }));
    }
    // Sets the stored index as a chip would, but without limits, so a test can also store an index
    // that has no tab.
    void selectTab(int index) {
        awaitSync(scope->read(settingsIntManagerProvider(u"localAudioIndex"_s)).set(index));
        settle();
    }
    // Null while another kind of view is shown, which lets a wait ask for the expected type and
    // its arrival in one condition.
    template <typename W>
    W* tab() {
        return qobject_cast<W*>(page->tabView());
    }
    // Empty both when the tab is no round grid and when its cells have not arrived, so waiting for
    // a non-empty list covers both.
    QStringList cellIds() {
        QStringList ids;
        if (auto* grid = tab<RoundCellGrid>())
            for (const auto& cell : grid->cells()) ids << cell.id;
        return ids;
    }
    // Searches all levels below the window, so a dialog counts wherever it is attached.
    QList<ConfirmationDialogView*> dialogs() {
        return window->findChildren<ConfirmationDialogView*>();
    }
};

TEST_F(LocalAudioLibraryPageTest, TheFirstScanShowsItsStepsThenTheTitles) {
    writeLibrary();
    setMusicFolder();
    // No library->init() before this: the page itself has to start the scan, or the steps would
    // have passed unseen.
    page = show(new LocalAudioLibraryPage(*scope));
    EXPECT_TRUE(page->showsProgress());
    // Taken before listening, because the listener hears of later changes only.
    QStringList texts{page->progressText()};
    auto subscription = scope->listen(
        localAudioManagerProvider,
        [&](const AsyncValue<LocalAudioState>*, const AsyncValue<LocalAudioState>& next) {
            // Reads the text from the page, not from the state, so the wording shown is what gets
            // tested. Repeats in a row are dropped; a step that came back later would be added and
            // fail the comparison.
            if (next.isLoading() && texts.last() != page->progressText())
                texts << page->progressText();
        });
    ASSERT_TRUE(waitUntil([&] { return !page->showsProgress(); }));
    const QStringList steps{
        u"25% ... Parsing local audio files metadata, please wait ..."_s,
        u"50% ... Persisting local audio files metadata, please wait ..."_s,
        u"75% ... Building local audio library, please wait ..."_s,
        u"100% ... Loading, please wait ..."_s,
    };
    QStringList seen = texts;
    // The starting text is left out of the comparison: how often it shows depends on when the load
    // begins.
    seen.removeAll(u"0% ... Loading, please wait ..."_s);
    EXPECT_EQ(seen, steps) << texts.join(u" | "_s).toStdString();

    // The end of the progress and the arrival of the list are separate moments, so the list is
    // awaited too.
    ASSERT_TRUE(waitUntil([&] { return tab<SliverLocalAudioTileList>() != nullptr; }));
    EXPECT_EQ(tab<SliverLocalAudioTileList>()->titleCount(), 4);
    EXPECT_EQ(page->selectedView(), LocalAudioView::titles);
}

TEST_F(LocalAudioLibraryPageTest, ATitleOfTheTitlesTabPlaysTheWholeLibraryAsTheQueue) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    openLoaded();
    SliverLocalAudioTileList* titles = nullptr;
    // Rows start as placeholders and are filled later. Index 3 is the last of the four songs.
    ASSERT_TRUE(waitUntil([&] {
        titles = tab<SliverLocalAudioTileList>();
        return titles && !titles->tileAt(3).placeholder;
    }));
    // By title: Blue, Dancing, Money, Waterloo.
    EXPECT_EQ(titles->tileAt(2).audio.title(), u"Money"_s);
    // The click needs viewport coordinates, and it must hit the title's own rectangle, since the
    // test is about the title and not the row as a whole.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titles->titleRect(2).center());
    ASSERT_TRUE(waitUntil(
        [&] { return scope->read(queueManagerProvider).state().name() == u"localAudio"_s; }));
    QStringList queued;
    for (const Audio& a : scope->read(queueManagerProvider).state().audios()) queued << *a.title();
    // The queue begins with Blue although the third row was clicked: it takes the whole list in
    // its order, and the clicked song only decides what is played, which the engine's last opened
    // file shows.
    EXPECT_EQ(queued, (QStringList{u"Blue"_s, u"Dancing"_s, u"Money"_s, u"Waterloo"_s}));
    ASSERT_TRUE(waitUntil([&] { return !engine->opened.isEmpty(); }));
    EXPECT_TRUE(engine->opened.last().endsWith(u"Money.flac"_s));
}

TEST_F(LocalAudioLibraryPageTest, EachTabShowsItsOwnListInItsOrder) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    // Written through the DAO before the page opens, so the playlists tab finds it on its first
    // load.
    awaitSync(collections->applyPlaylistChange(PlaylistChange{
        .id = u"Mix"_s, .audios = QList<Audio>{}, .action = PlaylistAction::create}));
    openLoaded();

    selectTab(1);
    EXPECT_EQ(page->selectedView(), LocalAudioView::artists);
    ASSERT_TRUE(waitUntil([&] { return !cellIds().isEmpty(); }));
    EXPECT_EQ(cellIds(), (QStringList{u"Abba"_s, u"Cure"_s}));

    selectTab(2);
    // The ids are given out during the import, so the expected order comes from the query instead
    // of from literals.
    const QList<qint64> albums = awaitSync(queries->findAllAlbumIDs());
    ASSERT_EQ(albums.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return tab<AlbumGrid>() != nullptr; }));
    EXPECT_EQ(tab<AlbumGrid>()->shownIds(), albums);

    selectTab(3);
    ASSERT_TRUE(waitUntil([&] { return !cellIds().isEmpty(); }));
    EXPECT_EQ(cellIds(), (QStringList{u"Disco"_s, u"Pop"_s, u"Rock"_s}));

    selectTab(7);  // out of range: the last tab, the stored value stays
    EXPECT_EQ(page->selectedView(), LocalAudioView::playlists);
    ASSERT_TRUE(waitUntil([&] { return cellIds().size() == 3; }));
    // Two fixed cells lead the stored playlists, so one playlist makes three cells: index 0
    // creates, 1 is the liked audios and 2 is Mix. The activations below use these positions.
    EXPECT_EQ(cellIds(), (QStringList{u"newCustomContent"_s, u"likedAudios"_s, u"Mix"_s}));
    EXPECT_EQ(settings->getInt(u"localAudioIndex"_s), 7);

    // The liked cell opens the liked page itself, a playlist its entry.
    auto* grid = tab<RoundCellGrid>();
    grid->activate(1);
    EXPECT_EQ(routing->router().currentLocation(), locationForPageId(u"likedAudios"_s));
    grid->activate(2);
    EXPECT_EQ(routing->router().currentLocation(), locationForPageId(u"Mix"_s));
    EXPECT_EQ(opened(), (QStringList{u"likedAudios"_s, u"Mix"_s}));
    EXPECT_EQ(detailPage(), nullptr);
}

// Cells at most 190 (albums) or 160 (round cells) wide, 10 apart, as many to a row as that
// allows: the row is filled before the grid wraps, also with room kept for a scroll bar.
TEST_F(LocalAudioLibraryPageTest, TheGridsFillTheirRowsBeforeWrapping) {
    // Counts the cells whose top edge equals that of the first cell, which gives the columns
    // without knowing the cell width.
    auto firstRow = [](QListView* view) {
        const int top = view->visualRect(view->model()->index(0, 0)).top();
        int count = 0;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            if (view->visualRect(view->model()->index(i, 0)).top() == top) ++count;
        return count;
    };
    // Adds the scroll bar's extent, so that the given width is what remains for cells when room is
    // kept for the bar.
    auto layOut = [](QListView* view, int width) {
        const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                   view->verticalScrollBar());
        view->resize(width + bar, 300);
        settle();
    };
    // The library is empty and these ids stand for no album: only the layout is measured. Ten
    // cells are more than any row expected here holds, so the grid has to wrap.
    auto* albums = show(new AlbumGrid(*scope, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    for (int width : {600, 800, 1000}) {
        layOut(albums, width);
        // Width divided by 200 (190 plus the gap), rounded up. For 600 that is 799 / 200 = 3, for
        // 800 it is 4 and for 1000 it is 5.
        EXPECT_EQ(firstRow(albums), (width + 199) / 200) << width;
    }
    QStringList names;
    for (int i = 0; i < 10; ++i) names << QString(QChar(u'a' + i));
    auto* round = show(new RoundCellGrid(*scope, RoundCellGrid::artistCells(names)));
    for (int width : {480, 640, 960}) {
        layOut(round, width);
        // The same with 170 (160 plus the gap): 649 / 170 = 3 for 480, 809 / 170 = 4 for 640 and
        // 1129 / 170 = 6 for 960.
        EXPECT_EQ(firstRow(round), (width + 169) / 170) << width;
    }
}

TEST_F(LocalAudioLibraryPageTest, PinnedAlbumsLeadTheAlbumsTab) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    const qint64 wish = albumId(u"Wish"_s, u"Cure"_s);
    openLoaded();
    selectTab(2);
    ASSERT_TRUE(waitUntil([&] { return tab<AlbumGrid>() != nullptr; }));
    // Checks the model's signals and indexes while the pin moves a row, and aborts the run at the
    // first inconsistency.
    QAbstractItemModelTester tester(tab<AlbumGrid>()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    awaitSync(scope->read(pinnedAlbumIDsManagerProvider).togglePinAlbum(wish));
    // The grid is fetched anew in each poll and tested for null, as the tab may be rebuilt when
    // the pins change.
    ASSERT_TRUE(waitUntil(
        [&] { return tab<AlbumGrid>() && tab<AlbumGrid>()->shownIds().first() == wish; }));
    EXPECT_TRUE(tab<AlbumGrid>()->isPinned(wish));
    // The second toggle takes the pin off again. Only the flag is checked then, not the place the
    // album returns to.
    awaitSync(scope->read(pinnedAlbumIDsManagerProvider).togglePinAlbum(wish));
    ASSERT_TRUE(waitUntil([&] { return tab<AlbumGrid>() && !tab<AlbumGrid>()->isPinned(wish); }));
}

TEST_F(LocalAudioLibraryPageTest, TheChipsStoreTheTab) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    openLoaded();
    ASSERT_NE(page->controlPanel(), nullptr);
    auto chips = page->controlPanel()->chips();
    ASSERT_EQ(chips.size(), 5);
    EXPECT_TRUE(chips[0]->isChecked());
    // The chips stand in tab order, so the third one selects the albums and stores index 2. The
    // page follows the stored value, hence the wait.
    chips[2]->click();
    ASSERT_TRUE(waitUntil([&] { return page->selectedView() == LocalAudioView::albums; }));
    EXPECT_EQ(settings->getInt(u"localAudioIndex"_s), 2);
}

// Pictures arrive one by one as the artists tab opens: each repaints its own cell only.
TEST_F(LocalAudioLibraryPageTest, AnArtistsPictureRepaintsItsCellAlone) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    openLoaded();
    selectTab(1);
    RoundCellGrid* grid = nullptr;
    // The artist's albums must be known first: their arrival would repaint the cell and be
    // mistaken for the effect of the signals below.
    ASSERT_TRUE(waitUntil([&] {
        grid = tab<RoundCellGrid>();
        return grid && grid->source().albumIdsOfArtist(u"Cure"_s).has_value();
    }));
    settle();
    QRegion painted;
    // Adds up the regions of all paint events on the viewport. Returning false lets the events
    // through, so the grid still paints as usual.
    struct PaintLog : QObject {
        QRegion* region;
        explicit PaintLog(QRegion* r) : region(r) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                *region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } log(&painted);
    grid->viewport()->installEventFilter(&log);
    // Until the pictures of the opening have all arrived.
    ASSERT_TRUE(waitUntil([&] {
        painted = QRegion();
        QTest::qWait(150);
        return painted.isEmpty();
    }));
    // Artists are sorted by name, so Abba is cell 0 and Cure cell 1.
    const QRect cure = grid->cellRect(1);
    // Both ways a picture can change are tried: through a cover of one of the artist's albums and
    // through the artist itself. The signals are emitted by hand, so no data has to change.
    for (const auto& change : std::initializer_list<std::function<void()>>{
             [&] { Q_EMIT grid->source().albumChanged(albumId(u"Wish"_s, u"Cure"_s)); },
             [&] { Q_EMIT grid->source().artistChanged(u"Cure"_s); }}) {
        painted = QRegion();
        change();
        ASSERT_TRUE(waitUntil([&] { return !painted.isEmpty(); }));
        // Gives a late repaint of other cells the chance to show up before the regions are
        // compared.
        settle();
        // Exact equality: a repaint of the whole viewport fails as well as one that covers just
        // part of the cell.
        EXPECT_EQ(painted, QRegion(cure));
    }
}

// The cells in sight each ask for their artist's albums, then for up to four covers, while
// they paint: the albums of all of them come with one query, their covers with another.
TEST_F(LocalAudioLibraryPageTest, TheArtistsInSightReadTheirAlbumsAndCoversWithAQueryEach) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    LibraryCoverDao art(db);
    const QList<qint64> albums{albumId(u"Arrival"_s, u"Abba"_s), albumId(u"Waterloo"_s, u"Abba"_s),
                               albumId(u"Wish"_s, u"Cure"_s)};
    // Each album gets a cover, so the covers of both artists have to be fetched: two albums for
    // Abba and one for Cure.
    for (qint64 id : albums)
        awaitSync(
            art.addAlbumCover(id, AudioFixtures::jpegImage(40, 40, Qt::red), u"image/jpeg"_s));
    openLoaded();
    // Taken after the page has loaded, so that the statements of the load stay out of the count.
    const qsizetype before = statements.all().size();
    selectTab(1);
    ASSERT_TRUE(waitUntil([&] {
        for (qint64 id : albums) {
            // Asks contains() first, because read() would create the manager and the test itself
            // would then cause the query it counts. Only managers the cells created are read.
            if (!scope->contains(localCoverManagerProvider(id))) return false;
            if (!scope->read(localCoverManagerProvider(id)).state().valueOrNull()) return false;
        }
        return true;
    }));
    const QStringList run = statements.all().mid(before);
    auto count = [&](const QString& part) {
        return std::count_if(run.begin(), run.end(), [&](const QString& sql) {
            // Leaves out writes, and strips the quotes from a copy so that the match does not
            // depend on how identifiers are quoted.
            return sql.startsWith(u"SELECT"_s) && QString(sql).remove(u'"').contains(part);
        });
    };
    // One query for three covers, and below one for two artists: a query per cell or per album
    // would count 2 or 3. On failure the statements are printed.
    EXPECT_EQ(count(u"FROM album_art_table"_s), 1) << run.join(u'\n').toStdString();
    EXPECT_EQ(count(u"FROM album_table WHERE artist"_s), 1) << run.join(u'\n').toStdString();
}

// A round picture asks for no more than four covers while they load and passes over an album
// found to have none, or whose cover is no picture. A worker draws the whole circle: the
// picture is not drawn while the cell paints, and comes with its four quarters at once.
TEST_F(LocalAudioLibraryPageTest, ARoundPictureIsDrawnWholeOnAWorkerFromFourCovers) {
    // Six albums with one song each: two that yield no picture and four that fill the quarters.
    for (int i = 1; i <= 6; ++i)
        write(u"Song %1"_s.arg(i), u"Queen"_s, u"Album %1"_s.arg(i), u"Rock"_s, 1);
    setMusicFolder();
    awaitSync(library->init(true));
    openLoaded();
    // Albums are addressed by their position in this list from here on, since that is the order in
    // which roundPicture() is given them.
    const QList<qint64> ids = awaitSync(queries->findAlbumIDsOfArtist(u"Queen"_s));
    ASSERT_EQ(ids.size(), 6);
    // The first has no cover, the second one that is no picture.
    LibraryCoverDao art(db);
    awaitSync(art.addAlbumCover(ids[1], QByteArray("not a picture"), u"image/jpeg"_s));
    const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int i = 0; i < 4; ++i)
        awaitSync(art.addAlbumCover(ids[2 + i], AudioFixtures::jpegImage(40, 40, colors[i]),
                                    u"image/jpeg"_s));

    LibraryCellSource source(*scope);
    const RoundCovers::Style style{Qt::black};
    QList<qint64> asked;
    // Stands in for a cell's paint: it takes the picture if there is one and notes which covers
    // this single call asked for.
    auto paint = [&] {
        asked.clear();
        return source.roundPicture(ids, 100, 1.0, style, [&](qint64 id) { asked << id; });
    };
    // Nothing is loaded yet, so there is no picture, and the first four ids are asked for, the two
    // useless ones included.
    EXPECT_FALSE(paint().has_value());
    EXPECT_EQ(asked, ids.mid(0, 4));
    std::optional<QImage> picture;
    // Each poll paints again, as a cell would after a change. Once ids 0 and 1 are known to give
    // nothing, the request moves on to ids 2 to 5.
    ASSERT_TRUE(waitUntil([&] { return (picture = paint()).has_value(); }));
    EXPECT_EQ(asked, ids.mid(2, 4));
    ASSERT_EQ(picture->size(), QSize(100, 100));
    // The circle has its centre at (50, 50) and a radius of 50; (1, 1) lies about 69 away and must
    // stay transparent.
    EXPECT_EQ(qAlpha(picture->pixel(1, 1)), 0) << "outside the circle";
    // One point well inside each quarter, 20 px from the centre lines, in the order of colors: top
    // left, top right, bottom left, bottom right.
    const QList<QPoint> quarters{{30, 30}, {70, 30}, {30, 70}, {70, 70}};
    for (int i = 0; i < 4; ++i) {
        const QColor seen = picture->pixelColor(quarters[i]);
        // The three channel differences are summed and allowed to reach 39, because JPEG does not
        // keep colours exactly.
        EXPECT_LT(std::abs(seen.red() - colors[i].red()) +
                      std::abs(seen.green() - colors[i].green()) +
                      std::abs(seen.blue() - colors[i].blue()),
                  40)
            << i << ": " << seen.name().toStdString();
    }

    // A changed cover: the picture drawn before stays until the new one is drawn.
    awaitSync(
        art.addAlbumCover(ids[2], AudioFixtures::jpegImage(40, 40, Qt::white), u"image/jpeg"_s));
    // The new cover was written past the manager, which keeps its old value until it is
    // invalidated.
    scope->invalidate(localCoverManagerProvider(ids[2]));
    bool alwaysShown = true;
    ASSERT_TRUE(waitUntil([&] {
        picture = paint();
        // Gathered over all polls, so a single paint without a picture between the old and the new
        // one fails the test.
        alwaysShown = alwaysShown && picture.has_value();
        // The top left quarter was red, with a lightness of about 127; white is near 255, so 220
        // tells the two apart.
        return picture && picture->pixelColor(30, 30).lightness() > 220;
    }));
    EXPECT_TRUE(alwaysShown);

    // With all the covers known, a new size is still drawn on the worker, not in the paint.
    EXPECT_FALSE(source.roundPicture(ids, 60, 1.0, style).has_value());
    ASSERT_TRUE(waitUntil([&] { return source.roundPicture(ids, 60, 1.0, style).has_value(); }));
}

TEST_F(LocalAudioLibraryPageTest, AnEmptyLibraryShowsTheEmptyCollectionOnEveryTab) {
    // The application's style sheet sizes and fills the buttons.
    qApp->setStyleSheet(ThemePalette::styleSheet(ThemeController::current()));
    // The style sheet belongs to the whole process, so it is taken off even when an ASSERT leaves
    // the test early.
    auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // The folder exists but holds no files, so the load succeeds with nothing in it. A missing
    // folder takes another path, with an error page.
    setMusicFolder();
    openLoaded();
    // Titles, albums and playlists. The last matters because with a library that tab has fixed
    // cells, so it is not empty by itself.
    for (int index : {0, 2, 4}) {
        selectTab(index);
        ASSERT_TRUE(waitUntil([&] { return page->showsEmptyLibrary(); })) << index;
    }
    auto* settingsButton = page->findChild<QPushButton*>(u"settingsButton"_s);
    ASSERT_NE(settingsButton, nullptr);
    // The empty-result headline and the prominent, filled settings button.
    const ThemeData& theme = ThemeController::current();
    EXPECT_EQ(page->findChild<QLabel*>(u"emptyLibraryText"_s)->font().pixelSize(),
              theme.textTheme.headlineSmall.font().pixelSize());
    EXPECT_EQ(settingsButton->property("variant").toString(), u"filled"_s);
    // At least the theme's height: the style sheet may add to it, but the button must not shrink
    // below it.
    EXPECT_GE(settingsButton->height(), theme.buttonHeight);
    settingsButton->click();
    EXPECT_EQ(opened(), QStringList{u"settings"_s});
    // At the library's section.
    EXPECT_EQ(scope->read(settingsScrollIndexProvider).state(), 2);
}

// Listing the music folder competes with the first rows: the check starts once they are
// painted.
TEST_F(LocalAudioLibraryPageTest, TheFolderCheckStartsOnceTheTitlesArePainted) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    // Made by hand since the first page does not go through show(), which finds it set later and
    // leaves it alone.
    tiles = std::make_shared<ScopeTileListEnvironment>(*scope);
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(tiles);
    auto* hidden = new LocalAudioLibraryPage(*scope, window.get());  // made, not painted
    ASSERT_TRUE(
        waitUntil([&] { return qobject_cast<SliverLocalAudioTileList*>(hidden->tabView()); }));
    // Gives a check that started too early the time to appear, so that the two negative
    // expectations mean something.
    settle();
    EXPECT_FALSE(hidden->watchesFolder());
    // Asks contains() and not read(), which would itself start the check.
    EXPECT_FALSE(scope->contains(tracksSyncedManagerProvider));
    // Removed before the visible page opens, so that what follows can come from that page alone.
    delete hidden;

    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return tab<SliverLocalAudioTileList>() != nullptr; }));
    ASSERT_TRUE(waitUntil(
        [&] { return page->watchesFolder() && scope->contains(tracksSyncedManagerProvider); }));
}

TEST_F(LocalAudioLibraryPageTest,
       AChangedFolderIsOfferedForRescanOnceAndTheRescanKeepsTheCollections) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    const qint64 wish = albumId(u"Wish"_s, u"Cure"_s);
    const QList<Audio> all = awaitSync(queries->findAllTracks());
    // Mix gets the first track, the liked audios the last, and one album is pinned: one entry in
    // each collection, to be counted again after the rescan.
    awaitSync(collections->applyPlaylistChange(PlaylistChange{
        .id = u"Mix"_s, .audios = QList<Audio>{all.first()}, .action = PlaylistAction::create}));
    awaitSync(collections->addLikedAudios({all.last()}));
    awaitSync(collections->updateAlbumPinned(wish, true));
    openLoaded();
    auto synced = scope->watch(tracksSyncedManagerProvider);
    // The first answer says the folder matches the library, so no dialog may appear.
    ASSERT_TRUE(waitUntil([&] { return synced.state().isData(); }));
    EXPECT_TRUE(dialogs().isEmpty());

    write(u"New"_s, u"Cure"_s, u"Wish"_s, u"Rock"_s, 2);
    // The new file alone does not rerun the check; invalidating does. A value of false means that
    // folder and library differ.
    scope->invalidate(tracksSyncedManagerProvider);
    ASSERT_TRUE(
        waitUntil([&] { return synced.state().isData() && !synced.state().requireValue(); }));
    ASSERT_TRUE(waitUntil([&] { return dialogs().size() == 1; }));
    EXPECT_EQ(dialogs().first()->findChildren<QLabel*>().isEmpty(), false);

    // Still not synced: not asked again.
    scope->invalidate(tracksSyncedManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return synced.state().isData(); }));
    settle();
    // Still the first dialog: the second answer is again false and must not add another one.
    EXPECT_EQ(dialogs().size(), 1);

    dialogs().first()->confirmButton()->click();
    // Waits for both the fifth track and the end of the progress, since the rows can be in the
    // database while the page is still loading.
    ASSERT_TRUE(waitUntil(
        [&] { return awaitSync(queries->findAllTracks()).size() == 5 && !page->showsProgress(); }));
    // A lost playlist reads as an empty list here and fails the comparison with 1, instead of
    // ending the test with an exception.
    EXPECT_EQ(awaitSync(collections->findPlaylistById(u"Mix"_s)).value_or(QList<Audio>{}).size(),
              1);
    EXPECT_EQ(awaitSync(collections->findLikedAudios()).size(), 1);
    EXPECT_EQ(awaitSync(collections->findPinnedAlbumIDs()).size(), 1);
}

// The check may have answered before the page watches (another reader started it).
TEST_F(LocalAudioLibraryPageTest, AFolderCheckAnsweredBeforeThePageWatchesIsOfferedToo) {
    writeLibrary();
    setMusicFolder();
    awaitSync(library->init(true));
    // The library may be loaded by then: the page builds its list at once.
    tiles = std::make_shared<ScopeTileListEnvironment>(*scope);
    ServiceRegistry::instance().registerInstance<TileListEnvironment>(tiles);
    auto synced = scope->watch(tracksSyncedManagerProvider);
    ASSERT_TRUE(waitUntil([&] { return synced.state().isData(); }));  // the scan's own answer
    write(u"New"_s, u"Cure"_s, u"Wish"_s, u"Rock"_s, 2);
    scope->invalidate(tracksSyncedManagerProvider);
    // The answer false is in place before the page exists and no change follows it, so the page
    // has to look at the current value when it starts to watch.
    ASSERT_TRUE(
        waitUntil([&] { return synced.state().isData() && !synced.state().requireValue(); }));
    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return page->watchesFolder(); }));
    ASSERT_TRUE(waitUntil([&] { return dialogs().size() == 1; }));
}

TEST_F(LocalAudioLibraryPageTest,
       FilesThatCouldNotBeReadAreListedOncePerLoadUntilTheUserSaysNoMore) {
    // Before the folder is set: the tile environment may already have started the first load.
    scan.reader = [](const QString& path, const AudioLocalOptions& options) -> Audio {
        if (path.endsWith(u"Blue.flac"_s)) throw std::runtime_error("unreadable");
        return Audio::local(path, options);
    };
    writeLibrary();
    setMusicFolder();
    // One entry per toast that contains the list of paths; other toasts are passed over, so the
    // size counts the failure notices.
    auto failedLists = [&] {
        QStringList texts;
        for (Toast* toast : BuildContextX::toasts(window.get()))
            if (auto* paths = toast->findChild<QPlainTextEdit*>(u"failedImportsPaths"_s))
                texts << paths->toPlainText();
        return texts;
    };
    openLoaded();
    ASSERT_TRUE(waitUntil([&] { return failedLists().size() == 1; }));
    EXPECT_TRUE(failedLists().first().endsWith(u"Blue.flac"_s));
    Toast* toast = BuildContextX::toasts(window.get()).first();
    // The panel takes the toast's width (600 in this window), not a 200 px box, and a path
    // longer than a line wraps instead of being cut.
    EXPECT_GE(toast->findChild<QWidget*>(u"failedImports"_s)->width(), 500);
    auto* pathsView = toast->findChild<QPlainTextEdit*>(u"failedImportsPaths"_s);
    EXPECT_EQ(pathsView->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    EXPECT_EQ(pathsView->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(toast->findChild<QLabel*>(u"failedImportsMessage"_s)->text(),
              u"Failed to read metadata for the following media files:"_s);

    // A rebuild of the page shows nothing new.
    BuildContextX::clearToasts(window.get());
    settle();
    selectTab(2);
    settle();
    EXPECT_TRUE(failedLists().isEmpty());

    // A new load with failures shows them again.
    awaitSync(scope->read(localAudioManagerProvider).initAudios());
    ASSERT_TRUE(waitUntil([&] { return failedLists().size() == 1; }));

    // "Don't show again".
    ASSERT_NE(toast = BuildContextX::toasts(window.get()).first(), nullptr);
    ASSERT_NE(toast->actionButton(), nullptr);
    toast->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return settings->getBool(u"neverShowImportFails"_s) == true; }));
    settle();
    // Blue fails here as well, but with the choice stored the load must stay silent.
    awaitSync(scope->read(localAudioManagerProvider).initAudios());
    settle();
    EXPECT_TRUE(failedLists().isEmpty());
}

}  // namespace

namespace {

// A music folder that is gone: the page says so, lasting, with the settings button; no
// library was replaced.
TEST_F(LocalAudioLibraryPageTest, AMissingMusicFolderIsNamedWithTheSettingsButton) {
    const QString missing = tmp.path() + u"/unplugged"_s;
    // The path is stored without being created, so the load finds no folder. The page is opened
    // without openLoaded(), as the result awaited here is an error and not a list.
    awaitSync(settings->setValue(u"directory"_s, missing));
    page = show(new LocalAudioLibraryPage(*scope));
    ASSERT_TRUE(waitUntil([&] { return page->loadError() != nullptr; }));
    auto* error = qobject_cast<LibraryLoadError*>(page->loadError());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->objectName(), u"musicFolderError"_s);
    EXPECT_TRUE(error->text().contains(missing)) << error->text().toStdString();
    EXPECT_TRUE(error->text().contains(u"left as it was"_s));
    // Lasting, not a passing toast (a later load's error may show it anew).
    settle();
    // Fetched and cast anew, since a later load may have replaced the widget and left the old
    // pointer dangling.
    error = qobject_cast<LibraryLoadError*>(page->loadError());
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().contains(missing));
    // The error is told on the page alone; a toast beside it would say it twice.
    EXPECT_TRUE(BuildContextX::toasts(window.get()).isEmpty());
    ASSERT_NE(error->button(), nullptr);
    error->button()->click();
    EXPECT_EQ(opened(), QStringList{u"settings"_s});
}

// A database file that cannot be read: a lasting page that says where it is and that it
// was left alone; setting it aside keeps its bytes beside it and loads a new library.
TEST_F(LocalAudioLibraryPageTest, AnUnreadableDatabaseIsShownAndCanBeSetAside) {
    // SetUp registers the services built on the database but not the database itself; this test
    // adds it to the scope's services.
    scope->services().registerInstance(db);
    writeLibrary();
    setMusicFolder();
    // SetUp keeps the default file name and sets only the folder, so a default config gives the
    // name of the file in use.
    const QString path = tmp.path() + u"/"_s + DatabaseConfig().fileName;
    const QByteArray garbage(8192, 'x');
    {
        // Has to happen before the page's load reads the database. The block closes the file, so
        // that all bytes are on disk by then.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    page = show(new LocalAudioLibraryPage(*scope));
    ASSERT_TRUE(waitUntil([&] { return page->loadError() != nullptr; }));
    auto* error = qobject_cast<LibraryLoadError*>(page->loadError());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->objectName(), u"unreadableDatabase"_s);
    EXPECT_TRUE(error->text().startsWith(u"The library database cannot be read."_s))
        << error->text().toStdString();
    EXPECT_TRUE(error->text().contains(path));
    EXPECT_TRUE(error->text().contains(u"It was left as it was."_s));
    settle();
    error = qobject_cast<LibraryLoadError*>(page->loadError());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->objectName(), u"unreadableDatabase"_s);
    EXPECT_TRUE(BuildContextX::toasts(window.get()).isEmpty());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Showing the error must not touch the file: it is compared byte for byte, after settle()
        // has let later loads run.
        EXPECT_EQ(file.readAll(), garbage);
    }

    ASSERT_NE(error->button(), nullptr);
    error->button()->click();
    // All three are needed: the error goes before the new load is done, and the tab view comes
    // after the progress.
    ASSERT_TRUE(
        waitUntil([&] { return !page->loadError() && !page->showsProgress() && page->tabView(); }));
    // The four songs are scanned again from the music folder into a new database.
    EXPECT_EQ(awaitSync(queries->findAllTracks()).size(), 4);
    // The part after "unreadable-" is not fixed, so the file is found by pattern. Exactly one
    // match shows that it was set aside once.
    const QStringList aside =
        QDir(tmp.path()).entryList({DatabaseConfig().fileName + u".unreadable-*"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    QFile kept(tmp.path() + u"/"_s + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    const auto toasts = BuildContextX::toasts(window.get());
    ASSERT_FALSE(toasts.isEmpty());
    const auto labels = toasts.first()->findChildren<QLabel*>();
    // The toast must name the kept file, so the user can find it; any of its labels may do so.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [&](QLabel* l) { return l->text().contains(aside[0]); }));
}

}  // namespace
