/*
 * Follows clicks in the library pages' headers to the search page, and the playlists tab's first
 * cell to a newly created playlist. A recording search port is registered in the services before a
 * page is built, and the calls it notes are compared as a whole list, which checks their order
 * too. The playlist test goes through a hook, a dialog, the playlist manager and the router,
 * waiting for each in turn. The last test only takes a screenshot and is skipped unless its
 * environment variable is set.
 */
#include "library_view_fixture.h"

#include "podcast_page/recording_search_port.h"

#include "common/view/controls/search_button.h"
#include "common/view/dialogs/modal_overlay.h"
#include "custom_content/view/create_playlist_dialog.h"
#include "custom_content/view/custom_playlists_section.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/album_page.h"
#include "local_audio/view/artist_page.h"
#include "local_audio/view/genre_page.h"
#include "local_audio/view/library_dialog_hooks.h"
#include "local_audio/view/local_audio_library_page.h"
#include "local_audio/view/round_cell_grid.h"
#include "settings/manager/settings_manager.h"
#include "support/wait.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Builds the entry expected in the port's list of calls, with the enum as its number; the text has
// to match the port's own format exactly.
QString audioTypeCall(AudioType type) {
    return u"audioType:%1"_s.arg(int(type));
}
QString searchTypeCall(SearchType type) {
    return u"searchType:%1"_s.arg(int(type));
}

// Shares one recording port between the services and the test, which sets `type` before a click
// and reads `calls` after it.
class LibraryHeaderActionsTest : public LibraryViewTest {
protected:
    std::shared_ptr<RecordingSearchPort> search = std::make_shared<RecordingSearchPort>();

    void SetUp() override {
        LibraryViewTest::SetUp();
        // Registered under the interface type SearchPort, since services are found by type; under
        // its own type the pages' lookup would not find it.
        scope->services().registerInstance<SearchPort>(search);
        writeLibrary();
        setMusicFolder();
        awaitSync(library->init(true));
    }

    QList<ModalOverlay*> overlays() { return ModalOverlay::openOverlays(window.get()); }
};

// Each header button prepares its search, in the order the search manager needs, then opens
// the search page.
TEST_F(LibraryHeaderActionsTest, HeaderButtonsPrepareTheirSearchThenOpenTheSearchPage) {
    using Find = std::function<QAbstractButton*(QWidget*)>;
    const Find searchButton = [](QWidget* page) { return page->findChild<SearchButton*>(); };
    const Find radioButton = [](QWidget* page) {
        return page->findChild<QToolButton*>(u"genreRadioButton"_s);
    };
    // Looked up before the table because the album cases copy it into their lambdas.
    const qint64 arrival = albumId(u"Arrival"_s, u"Abba"_s);
    // One page and button to try. `make` is a function so that the page is built only in its own
    // turn, after the port has been reset; `searchOn` is the audio type the search has before the
    // click, and `calls` is the full list expected after it.
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        Find button;
        AudioType searchOn;
        QStringList calls;
    };
    // Except for the library search already set up, each case starts on another audio type than
    // the one its button needs, so the switch has to show in the calls. The genre cases expect the
    // tag in lower case: "Électro SWING" must become "électro swing", which lowering ASCII letters
    // alone would not give.
    const QList<Case> cases{
        {"library page",
         [this] { return new LocalAudioLibraryPage(*scope); },
         searchButton,
         AudioType::radio,
         {audioTypeCall(AudioType::local), searchTypeCall(SearchType::localTitle), u"search"_s}},
        {"artist page",
         [this] { return new ArtistPage(*scope, u"Abba"_s); },
         searchButton,
         AudioType::podcast,
         {audioTypeCall(AudioType::local), searchTypeCall(SearchType::localArtist), u"search"_s}},
        {"album page, search elsewhere",
         [=, this] { return new AlbumPage(*scope, arrival); },
         searchButton,
         AudioType::radio,
         {audioTypeCall(AudioType::local), searchTypeCall(SearchType::localTitle),
          u"query:<none>"_s, u"search"_s}},
        // A library search already set up keeps its type and its query.
        {"album page, search on the library",
         [=, this] { return new AlbumPage(*scope, arrival); },
         searchButton,
         AudioType::local,
         {}},
        {"genre page",
         [this] { return new GenrePage(*scope, u"Rock"_s); },
         radioButton,
         AudioType::local,
         {audioTypeCall(AudioType::radio), searchTypeCall(SearchType::radioTag), u"tag:rock/1"_s,
          u"search"_s}},
        {"genre page, capitals beyond ASCII",
         [this] { return new GenrePage(*scope, u"Électro SWING"_s); },
         radioButton,
         AudioType::local,
         {audioTypeCall(AudioType::radio), searchTypeCall(SearchType::radioTag),
          u"tag:électro swing/1"_s, u"search"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to the library first; otherwise the search page left open by the previous case
        // would satisfy the location check.
        routing->push(u"localAudio"_s);
        // The port outlives the cases, so old calls are dropped before the new ones are compared.
        search->calls.clear();
        search->type = c.searchOn;
        QWidget* page = show(c.make());
        QAbstractButton* button = nullptr;
        // The assignment inside the condition is intended: it keeps the button as soon as the page
        // has created it.
        ASSERT_TRUE(waitUntil([&] { return (button = c.button(page)) != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        // Comparing whole lists also catches extra calls; the album case already on the library
        // must make none at all, yet still open the search page.
        EXPECT_EQ(search->calls, c.calls) << search->calls.join(u", "_s).toStdString();
        EXPECT_EQ(routing->router().currentLocation(), locationForPageId(u"searchPageId"_s));
        // The next case shows its own page in the same window.
        delete page;
    }
}

// The playlists tab's first cell opens the playlist section in its dialog; a name typed there
// becomes a playlist, the dialog closes and the new playlist's page opens.
TEST_F(LibraryHeaderActionsTest, TheNewPlaylistCellOpensTheSectionInADialogThatCreatesIt) {
    // The cell does not name the dialog itself: the hook supplies it, and is registered before the
    // page is made.
    auto hooks = std::make_shared<LibraryDialogHooks>();
    hooks->createNewPlaylist = [this](QWidget* context) {
        CreatePlaylistDialog::open(*scope, context);
    };
    scope->services().registerInstance(hooks);
    // Index 4 is the playlists tab. It is stored before the page is built, so the page opens on
    // it.
    awaitSync(scope->read(settingsIntManagerProvider(u"localAudioIndex"_s)).set(4));
    auto* page = show(new LocalAudioLibraryPage(*scope));
    RoundCellGrid* grid = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (grid = qobject_cast<RoundCellGrid*>(page->tabView())); }));
    // The lambda below activates cell 0, so that cell has to be the one for a new playlist.
    ASSERT_EQ(grid->cells().first().id, u"newCustomContent"_s);

    // Opens the dialog through the cell and returns it, or null if the grid or the dialog is not
    // there, which the callers assert on.
    const auto openDialog = [&]() -> CreatePlaylistDialog* {
        // The page rebuilds its tab view when the library loads again: take the current grid.
        settle();
        grid = qobject_cast<RoundCellGrid*>(page->tabView());
        if (!grid) return nullptr;
        grid->activate(0);
        settle();
        // A dialog closed earlier may still be a child of the window, so the last one, the newest,
        // is taken.
        const auto dialogs = window->findChildren<CreatePlaylistDialog*>();
        return dialogs.isEmpty() ? nullptr : dialogs.last();
    };
    // The close button closes it and makes nothing.
    CreatePlaylistDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>(u"createPlaylistTitle"_s)->text(),
              u"Create new playlist"_s);
    EXPECT_EQ(dialog->content()->size(), QSize(450, 450));
    EXPECT_TRUE(dialog->content()->isAncestorOf(dialog->section()));
    QTest::mouseClick(dialog->findChild<QToolButton*>(u"createPlaylistClose"_s), Qt::LeftButton);
    settle();
    // Closing must leave no overlay behind and must not navigate.
    EXPECT_TRUE(overlays().isEmpty());
    EXPECT_EQ(routing->router().currentLocation(), locationForPageId(u"localAudio"_s));

    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // Exactly one overlay: the dialog closed before is not counted any more.
    ASSERT_EQ(overlays().size(), 1);
    CustomPlaylistsSection* section = dialog->section();
    ASSERT_TRUE(waitUntil([&] { return section->nameField()->isVisible(); }));
    EXPECT_TRUE(section->nameField()->hasFocus());
    // The spaces around the name are deliberate: "  Road trip " has to be stored as "Road trip".
    QTest::keyClicks(section->nameField(), u"  Road trip "_s);
    QTest::mouseClick(section->createButton(), Qt::LeftButton);

    // valueOrNull gives null while the manager has no value yet, so it is checked before the names
    // are searched.
    ASSERT_TRUE(waitUntil([&] {
        const auto* names = scope->read(playlistIDsManagerProvider).state().valueOrNull();
        return names && names->contains(u"Road trip"_s);
    }));
    ASSERT_TRUE(waitUntil([&] { return overlays().isEmpty(); }));
    // isEmpty is tested first because last() must not be called on an empty list.
    ASSERT_TRUE(
        waitUntil([&] { return !opened().isEmpty() && opened().last() == u"Road trip"_s; }));
    // Storage holds this one playlist only, which also proves that the dialog closed without a
    // name created none.
    EXPECT_EQ(awaitSync(collections->findAllPlaylistIDs()), QStringList{u"Road trip"_s});
}

// Run by scripts/library-screenshots under a virtual display: the playlists tab with the
// "Create new playlist" dialog open, saved into $TAVELUNE_SCREENSHOT_DIR.
TEST_F(LibraryHeaderActionsTest, ScreenshotOfTheNewPlaylistDialog) {
    // An unset variable reads as an empty string, so ordinary test runs skip here before any
    // widget is built.
    const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "only for scripts/library-screenshots";
    awaitSync(scope->read(settingsIntManagerProvider(u"localAudioIndex"_s)).set(4));
    auto* page = show(new LocalAudioLibraryPage(*scope));
    RoundCellGrid* grid = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (grid = qobject_cast<RoundCellGrid*>(page->tabView())); }));
    // Opened directly rather than through the cell, because no dialog hook is registered in this
    // test.
    CreatePlaylistDialog::open(*scope, grid);
    auto* dialog = window->findChild<CreatePlaylistDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->section()->nameField()->isVisible(); }));
    QTest::keyClicks(dialog->section()->nameField(), u"Road trip"_s);
    // The opening animation has to end before the grab, or the picture would catch the dialog
    // halfway.
    EXPECT_TRUE(settleAnimations(*window));
    // save returns false if the file cannot be written and does not create the folder, so a
    // missing folder fails the test.
    EXPECT_TRUE(window->grab().save(out + u"/create-playlist-dialog.png"_s));
}

}  // namespace
