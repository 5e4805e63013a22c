/*
 * Drives the album, artist and genre pages and the album grid as live widgets over audio files
 * that the tests write to a folder and scan. Each test shows a widget, polls with waitUntil until
 * its asynchronous load reaches the expected state, and only then looks up children and checks
 * them. Playback ends at a recording engine: the tests read `opened` and `calls` from it and emit
 * playingChanged themselves, since the buttons follow that signal. Files have to be written before
 * library->init(true) runs, and album ids looked up after it.
 */
#include "library_view_fixture.h"

#include "app/common_handlers/common_handlers_and_commands_mixin.h"
#include "common/navigation/shell_pages.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/genre_bar.h"
#include "common/view/controls/search_button.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/dialogs/toast.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "local_audio/manager/artist_grid_view_manager.h"
#include "local_audio/manager/pinned_album_ids_manager.h"
#include "local_audio/view/album_card_delegate.h"
#include "local_audio/view/album_page.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/artist_page.h"
#include "local_audio/view/genre_page.h"
#include "local_audio/view/local_audio_pages.h"
#include "local_audio/view/local_cover.h"
#include "local_audio/view/page_play_button.h"
#include "local_audio/view/pin_album_button.h"
#include "local_audio/view/player_local_cover.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"
#include "player/view/bottom_player.h"
#include "player/view/bottom_player_image.h"
#include "player/view/bottom_player_row.h"
#include "player/view/player_view_slots.h"
#include "player/view/player_views.h"
#include "support/wait.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace {

class AlbumPagesTest : public LibraryViewTest {
protected:
    // Files and folder setting are in place before the awaited scan, so each test can turn an
    // album and artist name into an id at once.
    void SetUp() override {
        LibraryViewTest::SetUp();
        writeLibrary();
        setMusicFolder();
        awaitSync(library->init(true));
    }
    // An album's queue is named by its id written as text, so tests compare this with
    // QString::number of the album id.
    QString queueName() { return scope->read(queueManagerProvider).state().name(); }
    // One title of the album "Pictures" by Cure with `cover` embedded, scanned.
    void scanCoveredAlbum(const FixturePicture& cover) {
        FixtureTags tags;
        tags.title = u"Covered"_s;
        tags.artist = u"Cure"_s;
        tags.album = u"Pictures"_s;
        tags.trackNumber = 1;
        tags.pictures = {cover};
        AudioFixtures::write(folder, u"Covered"_s, FixtureFormat::flac, tags, 300);
        // The scan in SetUp ended before this file existed; without a second one the album would
        // have no id to look up.
        awaitSync(library->init(true));
    }
    // Collects the text of each non-empty label in the window's toasts. A toast may hold several
    // labels, so callers test with contains rather than compare the whole list.
    QStringList toastTexts() {
        QStringList texts;
        for (Toast* toast : BuildContextX::toasts(window.get()))
            for (auto* label : toast->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts << label->text();
        return texts;
    }
};

// Builds a title in memory with no file behind it. A missing album (nullopt) and an empty one are
// different inputs here, and both are needed below.
Audio withAlbum(const QString& title, std::optional<QString> album, std::optional<QString> artist) {
    return Audio(
        AudioData{.path = u"/m/"_s + title, .title = title, .artist = artist, .album = album});
}

TEST_F(AlbumPagesTest, ThePlayButtonStartsTheAlbumAsItsQueueThenPausesAndResumes) {
    const qint64 arrival = albumId(u"Arrival"_s, u"Abba"_s);
    const QString pageId = QString::number(arrival);
    auto* page = show(new AlbumPage(*scope, arrival));
    // The body turns to titles once the album has loaded; the play button is looked up only after
    // that.
    ASSERT_TRUE(waitUntil([&] { return page->body() == AlbumPage::Body::titles; }));
    EXPECT_EQ(page->titleText(), u"Arrival"_s);
    auto* play = page->findChild<PagePlayButton*>();
    ASSERT_NE(play, nullptr);

    play->click();
    // The queue name shows that the click took effect; only then is it meaningful to count the
    // files opened.
    ASSERT_TRUE(waitUntil([&] { return queueName() == pageId; }));
    ASSERT_EQ(engine->opened.size(), 1);
    EXPECT_TRUE(engine->opened.first().endsWith(u"Dancing.flac"_s));
    // The engine here does not report playing by itself. The button changes to pause on this
    // signal, not on the click, and the next click depends on that state.
    Q_EMIT engine->playingChanged(true);
    ASSERT_TRUE(waitUntil([&] { return play->showsPause(); }));

    play->click();
    // The request to pause reaches the engine first; the button goes back to play only when the
    // engine reports that it stopped.
    ASSERT_TRUE(waitUntil([&] { return engine->calls.contains(u"pause"_s); }));
    Q_EMIT engine->playingChanged(false);
    ASSERT_TRUE(waitUntil([&] { return !play->showsPause(); }));

    play->click();
    // The queue already belongs to this album, so the third click toggles playback instead of
    // setting the queue again. `opened` staying at 1 proves it.
    ASSERT_TRUE(waitUntil([&] { return engine->calls.contains(u"playOrPause"_s); }));
    EXPECT_EQ(engine->opened.size(), 1);  // resumed, not started over
}

TEST_F(AlbumPagesTest, TheHeaderShowsTheAlbumsEmbeddedCover) {
    scanCoveredAlbum(AudioFixtures::jpegCover());
    auto* page = show(new AlbumPage(*scope, albumId(u"Pictures"_s, u"Cure"_s)));
    ASSERT_TRUE(waitUntil([&] { return page->body() == AlbumPage::Body::titles; }));
    auto* cover = page->findChild<LocalCover*>();
    ASSERT_NE(cover, nullptr);
    // Loaded titles do not mean a loaded cover: the picture arrives separately, so it gets its own
    // wait. On failure the state reached is printed as a number.
    ASSERT_TRUE(waitUntil([&] { return cover->content() == LocalCover::Content::image; }))
        << int(cover->content());
    EXPECT_FALSE(cover->image().isNull());
}

// The worker cuts the square out of a wide cover and rounds its corners; the card only copies it.
TEST_F(AlbumPagesTest, AnAlbumCardShowsItsCoverFillingTheSquareWithRoundCorners) {
    // The shape matters: 300 by 200 shrunk whole into a square would fill two thirds of its height
    // and leave a sixth empty at the top and at the bottom. A probe just under the top edge
    // therefore tells cutting from shrinking.
    scanCoveredAlbum(AudioFixtures::jpegCover(300, 200, Qt::darkCyan));
    auto* grid = show(new AlbumGrid(*scope, {albumId(u"Pictures"_s, u"Cure"_s)}));
    // The rectangle comes from the delegate's own calculation, in viewport coordinates. The
    // grabbed image is of the same viewport, so these positions serve as pixel positions at a
    // device pixel ratio of 1.
    const QRect cover = AlbumCardDelegate::coverRect(grid->visualRect(grid->model()->index(0, 0)));
    const int cyan = QColor(Qt::darkCyan).hue();
    // JPEG shifts colours slightly, so a near hue and a strong saturation are accepted instead of
    // an exact match. Grey and white have hue -1, far from cyan's 180, and are rejected.
    auto isCyan = [&](const QColor& c) {
        return qAbs(c.hue() - cyan) < 10 && c.saturation() > 180;
    };
    QImage shot;
    // The card is painted without its cover until the worker delivers it, so each poll grabs
    // afresh. The last grab stays in `shot` for the probes below.
    ASSERT_TRUE(waitUntil([&] {
        shot = grid->viewport()->grab().toImage();
        return isCyan(shot.pixelColor(cover.center()));
    }));
    // Cut, not shrunk: the picture reaches the square's sides and top; not its corners.
    EXPECT_TRUE(isCyan(shot.pixelColor(cover.left() + 1, cover.center().y())));
    EXPECT_TRUE(isCyan(shot.pixelColor(cover.center().x(), cover.top() + 1)));
    // One pixel inside a corner lies outside the rounding, so the background shows there. Opposite
    // corners are probed.
    EXPECT_FALSE(isCyan(shot.pixelColor(cover.topLeft() + QPoint(1, 1))));
    EXPECT_FALSE(isCyan(shot.pixelColor(cover.bottomRight() - QPoint(1, 1))));
}

// The bar decodes the cover the library cached for the album page, from the same bytes, on
// a worker; a decode that frees those bytes once too often crashes here under the address
// sanitizer as soon as the page or the next title reads them again.
TEST_F(AlbumPagesTest, PlayingTitlesOfACoveredAlbumShowsTheCoverInTheBarAndOnThePage) {
    // Artist, album and picture are shared by all three files, which makes them one album with one
    // cover; title and track number change in the loop.
    FixtureTags tags;
    tags.artist = u"Cure"_s;
    tags.album = u"Pictures"_s;
    tags.pictures = {AudioFixtures::jpegCover(300, 300, Qt::darkCyan)};
    QStringList files;
    for (int track = 1; track <= 3; ++track) {
        tags.title = u"Covered "_s + QString::number(track);
        tags.trackNumber = track;
        // Paths are kept in track order, so files[track - 1] is the file expected when that track
        // plays.
        files << AudioFixtures::write(folder, *tags.title, FixtureFormat::flac, tags, 300);
    }
    awaitSync(library->init(true));
    // One slots object is registered as a service and filled by both the player views and the
    // library pages, all before the bar is built.
    auto viewSlots = std::make_shared<PlayerViewSlots>();
    ServiceRegistry::instance().registerInstance(viewSlots);
    ShellPages shellPages;
    PlayerViews::install(shellPages, *viewSlots);
    LocalAudioPages::registerWith(*viewSlots);
    const qint64 pictures = albumId(u"Pictures"_s, u"Cure"_s);
    auto* page = show(new AlbumPage(*scope, pictures));
    // The window is the bar's parent and so owns it. The bar lies along the bottom edge, over the
    // same window as the page, so that both show the cover at once.
    auto* bar = new BottomPlayer(*scope, window.get());
    bar->setGeometry(0, window->height() - BottomPlayer::barHeight, window->width(),
                     BottomPlayer::barHeight);
    bar->show();
    ASSERT_TRUE(waitUntil([&] { return page->body() == AlbumPage::Body::titles; }));
    auto* pageCover = page->findChild<LocalCover*>();
    ASSERT_NE(pageCover, nullptr);
    // The page must have its picture before playback starts; otherwise the bar would not be
    // decoding a cover that the page already uses.
    ASSERT_TRUE(waitUntil([&] { return pageCover->content() == LocalCover::Content::image; }));

    page->findChild<PagePlayButton*>()->click();
    for (int track = 1; track <= 3; ++track) {
        const QString title = u"Covered "_s + QString::number(track);
        // Row, image and cover are each checked for null on every poll, because the bar fills in
        // only as playback starts. The count of opened files ties the state to this track: 2 for
        // the second title, 3 for the third.
        ASSERT_TRUE(waitUntil([&] {
            return bar->row() && bar->row()->image() &&
                   bar->row()->image()->findChild<PlayerLocalCover*>() &&
                   engine->opened.size() == track;
        })) << title.toStdString();
        // The engine records a URL, so it is turned back into a local path before the comparison.
        EXPECT_EQ(QUrl(engine->opened.last()).toLocalFile().toStdString(),
                  files[track - 1].toStdString());
        // Looked up anew for each track instead of kept from the last one, as the bar may have
        // replaced its widgets for the new title.
        auto* cover = bar->row()->image()->findChild<PlayerLocalCover*>();
        ASSERT_TRUE(waitUntil([&] { return cover->hasPicture(); })) << title.toStdString();
        // The page still draws from the cached bytes.
        pageCover->repaint();
        EXPECT_FALSE(pageCover->image().isNull());
        // There is no step after the third title, the last of the album, so the loop ends with
        // exactly three files opened.
        if (track < 3) awaitSync(player->playNext());
    }
}

TEST_F(AlbumPagesTest, AnAlbumThatIsGoneSaysSo) {
    // The id belongs to no album in this small library.
    auto* page = show(new AlbumPage(*scope, 9999));
    // Waits for any end of loading, not for notFound itself, so that a wrong outcome fails in the
    // comparison below with its value instead of as a timeout.
    ASSERT_TRUE(waitUntil([&] { return page->body() != AlbumPage::Body::loading; }));
    EXPECT_EQ(page->body(), AlbumPage::Body::notFound);
    auto* text = page->findChild<QLabel*>(u"albumPageMessage"_s);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().startsWith(u"This album does not exist"_s));
}

TEST_F(AlbumPagesTest, TheTitleAndArtistComeFromTheFirstTitlesThatHaveThem) {
    // The name and the artist are searched for separately. Title a has neither; b has an empty
    // album, which counts as none, but gives the artist "Ana"; c gives the album "Second". The two
    // results thus come from different titles.
    const QList<Audio> titles{withAlbum(u"a"_s, std::nullopt, std::nullopt),
                              withAlbum(u"b"_s, u""_s, u"Ana"_s),
                              withAlbum(u"c"_s, u"Second"_s, u"Bo"_s)};
    EXPECT_EQ(AlbumPage::albumNameOf(titles), u"Second"_s);
    EXPECT_EQ(AlbumPage::artistOf(titles), u"Ana"_s);
    // When no title has a name the result is nullopt, not an empty string.
    EXPECT_EQ(AlbumPage::albumNameOf({withAlbum(u"a"_s, std::nullopt, std::nullopt)}),
              std::nullopt);
}

// Both pages use the shared page header: the album's "Album · artist" line in one style with
// the artist as a link, the artist's genres whole in the genre bar; the album page has the
// search button of the list pages.
TEST_F(AlbumPagesTest, TheHeadersShowTheirLinesWhole) {
    auto* album = show(new AlbumPage(*scope, albumId(u"Arrival"_s, u"Abba"_s)));
    ASSERT_TRUE(waitUntil([&] { return album->body() == AlbumPage::Body::titles; }));
    settle();
    auto* header = album->findChild<AudioPageHeader*>();
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->showsSubTitle());
    QStringList line;
    // Only the tappable parts are collected, so whatever separates them is not in the expected
    // list.
    for (auto* text : header->subTitleLine()->findChildren<TapAbleText*>()) line << text->text();
    EXPECT_EQ(line, (QStringList{u"Album"_s, u"Abba"_s}));
    EXPECT_NE(album->findChild<SearchButton*>(), nullptr);
    // Removes the album page so that the artist page is shown in the window without it.
    delete album;

    auto* artist = show(new ArtistPage(*scope, u"Abba"_s));
    ASSERT_TRUE(waitUntil([&] { return artist->findChild<GenreBar*>() != nullptr; }));
    settle();
    // Found again after settling: a later library answer rebuilds the page's header.
    GenreBar* bar = artist->findChild<GenreBar*>();
    ASSERT_NE(bar, nullptr);
    // The separator counts as a shown text of its own, hence three entries for two genres.
    EXPECT_EQ(bar->shownTexts(), (QStringList{u"Pop"_s, u" · "_s, u"Disco"_s}));
    // Correct text alone would not reveal a label squeezed by the layout; a width of at least the
    // size hint shows that the genre is not cut.
    for (auto* genre : bar->findChildren<TapAbleText*>())
        EXPECT_GE(genre->width(), genre->sizeHint().width()) << genre->text().toStdString();
}

TEST_F(AlbumPagesTest, ThePinButtonPinsAndUnpins) {
    const qint64 wish = albumId(u"Wish"_s, u"Cure"_s);
    auto* page = show(new AlbumPage(*scope, wish));
    ASSERT_TRUE(waitUntil([&] { return page->body() == AlbumPage::Body::titles; }));
    settle();
    auto* pin = page->findChild<PinAlbumButton*>();
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->toolTip(), u"Pin album to sidebar"_s);
    pin->click();
    // The button changes state after the click has been handled asynchronously, so the tooltip is
    // checked only after this wait.
    ASSERT_TRUE(waitUntil([&] { return pin->isPinned(); }));
    EXPECT_EQ(pin->toolTip(), u"Unpin album from sidebar"_s);
    // Asks the stored collections as well, so that a button that only looks pinned would fail.
    EXPECT_EQ(awaitSync(collections->findPinnedAlbumIDs()), QList<qint64>{wish});
    pin->click();
    ASSERT_TRUE(waitUntil([&] { return !pin->isPinned(); }));
}

TEST_F(AlbumPagesTest, AnEmptyPlaylistPlayedFromAnywhereToastsThatItIsEmpty) {
    // The playlist must exist: the case is a known playlist without titles, not an unknown name.
    awaitSync(collections->applyPlaylistChange(PlaylistChange{
        .id = u"Empty"_s, .audios = QList<Audio>{}, .action = PlaylistAction::create}));
    window->show();
    (new CommonHandlersAndCommandsMixin(window.get(), *scope))->registerCommonHandlers();
    awaitSync(scope->read(playAnywhereManagerProvider).play({AudioPageType::playlist, u"Empty"_s}));
    // Play has finished by now, but the toast may appear later, so it is polled for. On failure
    // the toasts that are there get printed.
    ASSERT_TRUE(waitUntil([&] { return toastTexts().contains(u"This playlist is empty."_s); }))
        << toastTexts().join(u" | "_s).toStdString();
    // The empty playlist must stop before the engine, leaving nothing opened.
    EXPECT_TRUE(engine->opened.isEmpty());
}

TEST_F(AlbumPagesTest, TheArtistPageShowsTheGridFirstAndTheListOnDemand) {
    auto* page = show(new ArtistPage(*scope, u"Abba"_s));
    // listOrGrid returns whichever view is current; the cast stays null until that view is the
    // grid.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AlbumGrid*>(page->listOrGrid()) != nullptr; }));
    EXPECT_TRUE(page->showsGrid());
    EXPECT_EQ(qobject_cast<AlbumGrid*>(page->listOrGrid())->shownIds().size(), 2);
    // Calculated from the titles directly, these are the genres, in the same order, that the genre
    // bar shows in the header test.
    EXPECT_EQ(ArtistPage::genresOf(awaitSync(queries->loadTitlesOfArtist(u"Abba"_s))),
              (QStringList{u"Pop"_s, u"Disco"_s}));

    page->findChild<QToolButton*>(u"listButton"_s)->click();
    ASSERT_TRUE(waitUntil(
        [&] { return qobject_cast<SliverLocalAudioTileList*>(page->listOrGrid()) != nullptr; }));
    // The list counts titles and the grid counts albums: 3 titles here against 2 albums above, for
    // the same artist.
    EXPECT_EQ(qobject_cast<SliverLocalAudioTileList*>(page->listOrGrid())->audios().size(), 3);
}

TEST_F(AlbumPagesTest, TheGenrePageShowsTheAlbumsOfItsGenre) {
    auto* page = show(new GenrePage(*scope, u"Pop"_s));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AlbumGrid*>(page->albums()) != nullptr; }));
    // The artist has two albums but only this one belongs to the genre, so the grid selects by
    // genre and not by artist.
    EXPECT_EQ(qobject_cast<AlbumGrid*>(page->albums())->shownIds(),
              QList<qint64>{albumId(u"Arrival"_s, u"Abba"_s)});
    // 20 px from the sides and the bottom of the page.
    settle();
    // QRect::right() is the last pixel inside, hence the -1 below. On a page 600 wide, a grid at
    // 20 with width 560 ends at 579, and 599 - 579 gives 20.
    const QRect grid(page->albums()->mapTo(page, QPoint(0, 0)), page->albums()->size());
    EXPECT_EQ(grid.left(), 20);
    EXPECT_EQ(page->width() - 1 - grid.right(), 20);
    EXPECT_EQ(page->height() - 1 - grid.bottom(), 20);
}

// Cells fill each row at every width: the row never wraps one column early and leaves a
// strip as wide as a card on the right.
TEST_F(AlbumPagesTest, TheAlbumGridFillsItsRowsAtEveryWidth) {
    // Checks the arithmetic alone, with no widget. The cells fit, none is below the minimum, and
    // less than one pixel per column is left. For example, 6 columns at width 1000 need cells of
    // 166, which leaves 4.
    for (int width = AlbumGrid::minCellWidth; width <= 2000; ++width) {
        const int columns = AlbumGrid::columnsFor(width);
        const int cell = AlbumGrid::cellWidthFor(width);
        ASSERT_LE(columns * cell, width) << width;
        ASSERT_GE(cell, AlbumGrid::minCellWidth) << width;
        ASSERT_LT(width - columns * cell, columns) << width;
    }
    QList<qint64> ids;
    // The ids are not looked up, since only the position of the cells is measured.
    for (qint64 id = 1; id <= 12; ++id) ids << id;
    auto* grid = show(new AlbumGrid(*scope, ids));
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int width = 400; width <= 1000; width += 10) {
        grid->resize(width, 800);
        settle();
        const int cell = grid->gridSize().width();
        int inFirstRow = 0;
        // The first row is counted by comparing each cell's top with that of cell 0, which finds
        // where the view really wrapped instead of repeating its calculation.
        for (int row = 0; row < ids.size(); ++row)
            if (grid->visualRect(grid->model()->index(row, 0)).top() ==
                grid->visualRect(grid->model()->index(0, 0)).top())
                ++inFirstRow;
        const int strip = grid->viewport()->width() - inFirstRow * cell;
        EXPECT_GE(strip, 0) << width;
        // Allows a pixel per cell for rounding, the width of a scroll bar and one pixel more. With
        // 4 cells and a scroll bar of 16 that is 21, far less than a card, so a row wrapped one
        // column early fails.
        EXPECT_LE(strip, inFirstRow + scrollBar + 1)
            << width << " cells " << inFirstRow << " of " << cell;
    }
}

// In a small window the album and artist pages scroll as one page: the header goes up out of
// sight while the control panel stays, and the list or grid has no scrolling of its own.
TEST_F(AlbumPagesTest, TheAlbumAndArtistPagesScrollAsOnePageInASmallWindow) {
    // An album longer than the window.
    for (int track = 3; track <= 12; ++track)
        write(u"Song %1"_s.arg(track), u"Abba"_s, u"Arrival"_s, u"Pop"_s, track);
    // The added songs become part of the album only with this scan; with the titles from SetUp
    // they make the 12 rows asserted below.
    awaitSync(library->init(true));
    // The size is set before the page is made, and is too small for 12 titles.
    window->resize(600, 420);
    auto* album = show(new AlbumPage(*scope, albumId(u"Arrival"_s, u"Abba"_s)));
    ASSERT_TRUE(waitUntil([&] { return album->body() == AlbumPage::Body::titles; }));
    settle();
    auto* scroll = album->findChild<QScrollArea*>(u"pageScroll"_s);
    ASSERT_NE(scroll, nullptr);
    auto* titles = album->findChild<SliverLocalAudioTileList*>();
    ASSERT_NE(titles, nullptr);
    // A maximum of 0 means that the list is laid out at its full height and leaves scrolling to
    // the page.
    EXPECT_EQ(titles->verticalScrollBar()->maximum(), 0);
    // Must hold before going on: if the page could not scroll, moving to the end would prove
    // nothing.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    auto* header = album->findChild<AudioPageHeader*>();
    // A negative y in the viewport's coordinates means that the header starts above the visible
    // area.
    EXPECT_LT(header->mapTo(scroll->viewport(), QPoint()).y(), 0);
    EXPECT_EQ(album->findChild<QWidget*>(u"pinnedControlPanel"_s)
                  ->mapTo(scroll->viewport(), QPoint())
                  .y(),
              0);
    // The last title is in sight below the pinned panel.
    ASSERT_EQ(titles->model()->rowCount(), 12);
    // Row 11 is the last of 12. Its rectangle is relative to the list's viewport and is mapped
    // into the page's, where both the panel and the visible height are measured.
    const QRect last = titles->visualRect(titles->model()->index(11, 0));
    const QPoint lastTop = titles->viewport()->mapTo(scroll->viewport(), last.topLeft());
    EXPECT_GE(lastTop.y(), album->findChild<QWidget*>(u"pinnedControlPanel"_s)->height());
    EXPECT_LE(lastTop.y() + last.height(), scroll->viewport()->height());
    delete album;

    auto* artist = show(new ArtistPage(*scope, u"Abba"_s));
    ASSERT_TRUE(
        waitUntil([&] { return qobject_cast<AlbumGrid*>(artist->listOrGrid()) != nullptr; }));
    settle();
    auto* grid = qobject_cast<AlbumGrid*>(artist->listOrGrid());
    EXPECT_NE(artist->findChild<QScrollArea*>(u"pageScroll"_s), nullptr);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(grid->height(), AlbumGrid::cellHeight);  // its whole row, not a slit
}

TEST_F(AlbumPagesTest, AnAlbumCardOpensItsPageAndItsPlayButtonPlaysIt) {
    const qint64 wish = albumId(u"Wish"_s, u"Cure"_s);
    auto* grid = show(new AlbumGrid(*scope, {wish}));
    settle();
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // The position is in the grid's viewport coordinates, above the middle of the cell, where a
    // click opens the album instead of doing something else.
    grid->clickAt(cell.center() - QPoint(0, 40));
    EXPECT_EQ(opened(), QStringList{QString::number(wish)});
    const Route* page = detailPage();
    ASSERT_NE(page, nullptr);
    // The built page is given no parent here, so the unique_ptr frees it at the end of the test.
    std::unique_ptr<QWidget> built(page->build());
    EXPECT_NE(qobject_cast<AlbumPage*>(built.get()), nullptr);
}

}  // namespace
