/*
 * Drives the playlist page, the liked titles' page and their dialogs as a user would, over a
 * library of four real files that is set up anew for each test. Actions go through the widgets,
 * and the results are mostly read back from the stored collections, the queue or the router rather
 * than from the widget that was used. Where a call returns a task the test takes its result with
 * awaitSync; what follows later from a click or a state change is polled with waitUntil. Playlists
 * are made through the manager before a page is shown, so the page starts from stored data.
 */
#include "library_view_fixture.h"

#include "common/navigation/page_ids.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/dialogs/toast.h"
#include "common/view/tiles/local_audio_page.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "local_audio/manager/liked_audios_manager.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/add_to_playlist_dialog.h"
#include "local_audio/view/add_to_playlist_navigator.h"
#include "local_audio/view/add_to_playlist_new_view.h"
#include "local_audio/view/add_to_playlist_tiles_list.h"
#include "local_audio/view/added_to_playlist_snack_bar.h"
#include "local_audio/view/edit_playlist_dialog.h"
#include "local_audio/view/liked_audio_page.h"
#include "local_audio/view/playlist_add_audio_auto_complete.h"
#include "local_audio/view/playlist_add_audio_auto_complete_or_shrink.h"
#include "local_audio/view/playlist_control_panel.h"
#include "local_audio/view/playlist_page.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/queue_manager.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// An audio without a title gives an empty string, so the result keeps the length and the positions
// of its input.
QStringList titlesOf(const QList<Audio>& audios) {
    QStringList titles;
    for (const Audio& audio : audios) titles << audio.title().value_or(QString());
    return titles;
}

class PlaylistPagesTest : public LibraryViewTest {
protected:
    void SetUp() override {
        LibraryViewTest::SetUp();
        // The files and the folder setting must be there before init, because the tracks read back
        // just below come from them.
        writeLibrary();
        setMusicFolder();
        awaitSync(library->init(true));
        library_ = awaitSync(queries->findAllTracks());  // Blue, Dancing, Money, Waterloo
        // The tests pick titles by position: 0 is Blue, 1 Dancing, 2 Money, 3 Waterloo. Any other
        // content or order would give them a false meaning, so this is fatal, and a fatal failure
        // in SetUp keeps the test body from running.
        ASSERT_EQ(titlesOf(library_),
                  (QStringList{u"Blue"_s, u"Dancing"_s, u"Money"_s, u"Waterloo"_s}));
        // The pages build their lists at once: the tiles' environment comes first.
        tiles = std::make_shared<ScopeTileListEnvironment>(*scope);
        ServiceRegistry::instance().registerInstance<TileListEnvironment>(tiles);
        window->show();
    }

    // The reference points into library_, so it holds only while that list is left unchanged, and
    // the index must be 0 to 3.
    const Audio& title(int index) const { return library_.at(index); }
    // Made through the manager, so that every view watching the names sees it.
    void makePlaylist(const QString& name, const QList<Audio>& audios) {
        // The name serves as the playlist's id as well. The change is awaited, so a test can read
        // the playlist back on the next line.
        PlaylistChange change;
        change.id = name;
        change.audios = audios;
        change.action = PlaylistAction::create;
        awaitSync(
            scope->read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change)));
    }
    QStringList stored(const QString& name) {
        const auto titles = awaitSync(collections->findPlaylistById(name));
        return titles ? titlesOf(*titles) : QStringList{u"<none>"_s};
    }
    QStringList playlistNames() { return awaitSync(collections->findAllPlaylistIDs()); }
    // Returns only once the page has loaded and lists as many titles as are stored, so that
    // callers can use rows and positions at once. An unknown name counts as 0 titles.
    PlaylistPage* showPlaylist(const QString& name) {
        auto* page = show(new PlaylistPage(*scope, name));
        const int count =
            int(awaitSync(collections->findPlaylistById(name)).value_or(QList<Audio>{}).size());
        // An EXPECT, since the fatal ASSERT macros return without a value and so do not compile in
        // a function that returns a page.
        EXPECT_TRUE(waitUntil(
            [&] { return !page->showsProgress() && page->list()->titleCount() == count; }));
        return page;
    }
    // The failed-imports snack bar shown: its message and its paths.
    std::pair<QString, QString> snackBar() {
        // A toast counts only if it has both the message and the path box, so ordinary toasts are
        // passed over. Without a match the pair is empty, and the caller's comparison fails
        // instead of reading through a null pointer.
        for (Toast* toast : BuildContextX::toasts(window.get())) {
            auto* message = toast->findChild<QLabel*>(u"failedImportsMessage"_s);
            auto* paths = toast->findChild<QPlainTextEdit*>(u"failedImportsPaths"_s);
            if (message && paths) return {message->text(), paths->toPlainText()};
        }
        return {};
    }
    QStringList toastTexts() {
        QStringList texts;
        for (Toast* toast : BuildContextX::toasts(window.get()))
            for (auto* label : toast->findChildren<QLabel*>())
                if (!label->text().isEmpty()) texts << label->text();
        return texts;
    }
    ConfirmationDialogView* openDialogView() {
        // Overlays with another kind of card, or closed already, are passed over. The result is
        // null when no confirmation is open, so callers assert on it before pressing anything.
        for (ModalOverlay* overlay : ModalOverlay::openOverlays(window.get()))
            if (auto* view = qobject_cast<ConfirmationDialogView*>(overlay->card());
                view && !overlay->isClosed())
                return view;
        return nullptr;
    }
    QString queueName() { return scope->read(queueManagerProvider).state().name(); }
    QStringList queueTitles() {
        return titlesOf(scope->read(queueManagerProvider).state().audios());
    }

    QList<Audio> library_;
};

// The title is also the file's name, which is how a test gets a valid audio file with a special
// name such as "._Yak2".
QString dropFixture(const QString& dir, const QString& title) {
    FixtureTags tags;
    tags.title = title;
    tags.artist = u"Dropper"_s;
    return AudioFixtures::write(dir, title, FixtureFormat::flac, tags, 300);
}

TEST_F(PlaylistPagesTest, DroppedFilesJoinInDropOrderAndUnreadableTagsAreReported) {
    makePlaylist(u"Mix"_s, {title(1)});
    auto* page = showPlaylist(u"Mix"_s);
    const QString outside = tmp.path() + u"/dropped"_s;
    QDir().mkpath(outside);
    const QString zebra = dropFixture(outside, u"Zebra"_s);
    // An empty file has no tags to read, yet it is not turned away: it joins under its base name,
    // "broken", and its path is reported.
    const QString broken = AudioFixtures::writeEmpty(outside, u"broken.flac"_s);

    // Dancing is held already: nothing is added for it.
    const auto result =
        awaitSync(page->dropFiles({zebra, *title(1).path(), *title(0).path(), broken}));
    ASSERT_TRUE(result.audios.has_value());
    // The playlist held Dancing. Zebra is new, Dancing is skipped as a duplicate, Blue comes from
    // the library and broken is last, so four entries remain in drop order.
    EXPECT_EQ(stored(u"Mix"_s), (QStringList{u"Dancing"_s, u"Zebra"_s, u"Blue"_s, u"broken"_s}));
    EXPECT_TRUE(waitUntil([&] { return page->list()->titleCount() == 4; }));
    EXPECT_EQ(snackBar(), std::pair(AppLocalizations::of().failedToReadMetadata(), broken));
}

TEST_F(PlaylistPagesTest, AMissingOrUnplayableFileAbandonsTheWholeDropAndIsNamed) {
    makePlaylist(u"Mix"_s, {title(1)});
    auto* page = showPlaylist(u"Mix"_s);
    const QString outside = tmp.path() + u"/dropped"_s;
    // A directory with an audio file's name, so the extension alone must not let it through.
    // Creating it also creates the parent folder that the next files are written to.
    QDir().mkpath(outside + u"/folder.flac"_s);
    const QString good = dropFixture(outside, u"Yak"_s);
    // The content is as playable as the good file's; only the "._" at the start of the name sets
    // it apart.
    const QString appleDouble = dropFixture(outside, u"._Yak2"_s);
    const QString text = AudioFixtures::writeRandomBytes(outside, u"notes.txt"_s, 64);
    // The upper-case extension checks that a playlist file is recognised in any case.
    const QString m3u = AudioFixtures::writeRandomBytes(outside, u"list.M3U"_s, 64);
    const QString picture =
        AudioFixtures::writeBytes(outside, u"cover.png"_s, AudioFixtures::pngImage(8, 8, Qt::red));
    // gone.flac is never written, which makes it the missing file among these. The others exist
    // but cannot be taken as titles.
    const QStringList bad{outside + u"/folder.flac"_s, text,   appleDouble, m3u,
                          outside + u"/gone.flac"_s,   picture};
    // The message says that nothing was added, and names the file that is the reason.
    for (const QString& path : bad) {
        // The bad path stands between two good ones, so neither a title taken before it nor one
        // after it may stay.
        const auto result = awaitSync(page->dropFiles({good, path, *title(0).path()}));
        EXPECT_FALSE(result.audios.has_value()) << path.toStdString();
        EXPECT_EQ(snackBar(), std::pair(AppLocalizations::of().dropAddedNothing(), path));
    }
    // One check after the loop covers every round: a title added by any of the drops would still
    // be stored here.
    EXPECT_EQ(stored(u"Mix"_s), QStringList{u"Dancing"_s});
}

TEST_F(PlaylistPagesTest,
       DraggingARowReportsTheIndexBeforeRemovalAndTheQueueFollowsOnlyItsOwnPlaylist) {
    makePlaylist(u"Mix"_s, library_);
    auto* page = showPlaylist(u"Mix"_s);
    SliverLocalAudioTileList* list = page->list();
    // Another list plays: only the playlist moves.
    awaitSync(scope->read(currentAudioManagerProvider).play(library_, u"localAudio"_s, 0));
    // An item view receives its mouse events on the viewport, and visualRect() gives positions in
    // the viewport's coordinates, so the events below are sent there.
    QWidget* viewport = list->viewport();
    // The rows need their final layout before their rectangles are read.
    settle();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    const QRect last = list->visualRect(list->model()->index(3, 0));
    // sendEvent() delivers the event before it returns, so the drop index can be read right after
    // a move. During a move no button changes, hence NoButton, while the left one stays in the
    // held buttons.
    auto send = [&](QEvent::Type type, QPoint pos, Qt::MouseButton button,
                    Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // A row outside the visible part would make the drag land elsewhere, so the viewport's size is
    // printed if this fails.
    ASSERT_TRUE(second.isValid() && last.isValid() && viewport->rect().contains(last.center()))
        << viewport->width() << "x" << viewport->height();
    send(QEvent::MouseButtonPress, second.center(), Qt::LeftButton, Qt::LeftButton);
    // A short move of 20 pixels comes first, longer than Qt's default drag distance of 10, and
    // only then the jump to the target.
    send(QEvent::MouseMove, second.center() + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    // Two pixels above the last row's bottom edge lies in its lower half, which means dropping
    // after it.
    const QPoint belowLast(last.center().x(), last.bottom() - 2);
    send(QEvent::MouseMove, belowLast, Qt::NoButton, Qt::LeftButton);
    // The index counts the four rows with the dragged one still in place, so the end is 4. Once
    // Dancing is taken out of row 1, it lands in row 3.
    EXPECT_EQ(list->dropIndex(), 4);
    send(QEvent::MouseButtonRelease, belowLast, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] {
        return stored(u"Mix"_s) == QStringList{u"Blue"_s, u"Money"_s, u"Waterloo"_s, u"Dancing"_s};
    }));
    EXPECT_EQ(queueName(), u"localAudio"_s);
    // The queue holds the same four titles under another name, and that name alone must keep it
    // from being reordered.
    EXPECT_EQ(queueTitles(), titlesOf(library_));

    // The playlist is the queue: both move alike.
    ASSERT_TRUE(waitUntil([&] { return titlesOf(page->list()->audios()) == stored(u"Mix"_s); }));
    awaitSync(scope->read(currentAudioManagerProvider).play(page->list()->audios(), u"Mix"_s, 0));
    // Dancing, now last, goes back to the front. When a row moves up, the target index is the same
    // before and after the removal.
    page->reorder(3, 0);
    const QStringList moved{u"Dancing"_s, u"Blue"_s, u"Money"_s, u"Waterloo"_s};
    ASSERT_TRUE(waitUntil([&] { return stored(u"Mix"_s) == moved; }));
    EXPECT_TRUE(waitUntil([&] { return queueTitles() == moved; }));
    EXPECT_EQ(queueName(), u"Mix"_s);
}

// A playlist whose first title's file was moved away: the page marks that title before it is
// played, and the page's Play starts the playlist and moves past it.
TEST_F(PlaylistPagesTest, ATitleWhoseFileIsGoneIsMarkedAndPlayMovesPastIt) {
    makePlaylist(u"Mix"_s, {title(1), title(2)});  // Dancing, Money
    const QString gone = *title(1).path();
    // The file is moved away only after the scan and the creation of the playlist, so both still
    // hold the title with its old path.
    ASSERT_TRUE(QFile::rename(gone, gone + u".moved"_s));
    // The engine knows titles by URL, not by path, so the missing one is listed in fully encoded
    // form, to match disk and engine.
    engine->missing = QStringList{QUrl::fromLocalFile(gone).toString(QUrl::FullyEncoded)};

    PlaylistPage* page = showPlaylist(u"Mix"_s);
    SliverLocalAudioTileList* list = page->list();
    ASSERT_TRUE(waitUntil([&] {
        // Each poll paints the rows at once instead of waiting for a paint event, and only then
        // reads the mark of the first one.
        list->viewport()->repaint();
        return list->tileAt(0).fileMissing;
    }));
    EXPECT_EQ(list->tileAt(0).secondLine().text, u"File not found"_s);
    EXPECT_FALSE(list->tileAt(1).fileMissing);

    auto* play = page->findChild<PlaylistControlPanel*>()->findChild<AvatarPlayButton*>();
    ASSERT_NE(play, nullptr);
    play->click();
    // Two openings are expected from one click: the missing file is tried first, then the next
    // title. The opened URLs are turned back into paths before they are compared.
    ASSERT_TRUE(waitUntil([&] { return engine->opened.size() == 2; }));
    EXPECT_EQ(QUrl(engine->opened.at(0)).toLocalFile(), gone);
    EXPECT_EQ(QUrl(engine->opened.at(1)).toLocalFile(), *title(2).path());
    EXPECT_EQ(queueName(), u"Mix"_s);
    // Moving past a title does not take it out of the queue: Dancing stays in it, though Money is
    // what plays.
    EXPECT_EQ(queueTitles(), (QStringList{u"Dancing"_s, u"Money"_s}));
    ASSERT_TRUE(player->audio().has_value());
    EXPECT_EQ(player->audio()->title(), u"Money"_s);
}

TEST_F(PlaylistPagesTest, TheAddTitlesFieldOffersWhatThePlaylistLacksAndAddsTheChosenTitle) {
    makePlaylist(u"Mix"_s, {title(0)});
    auto* page = showPlaylist(u"Mix"_s);
    // The field exists only while the add button is checked: there is none before the click, and
    // the second click at the end takes it away again.
    EXPECT_EQ(page->addTitles()->autoComplete(), nullptr);
    page->controlPanel()->addButton()->click();
    EXPECT_TRUE(page->controlPanel()->addButton()->isChecked());
    PlaylistAddAudioAutoComplete* add = page->addTitles()->autoComplete();
    ASSERT_NE(add, nullptr);
    // Blue is in the playlist already, so three of the four titles are offered. They are loaded
    // after the field is made, hence the wait for both.
    ASSERT_TRUE(waitUntil([&] { return add->field() && add->offeredAudios().size() == 3; }));
    EXPECT_EQ(titlesOf(add->offeredAudios()),
              (QStringList{u"Dancing"_s, u"Money"_s, u"Waterloo"_s}));

    // The typed text is no part of the title "Money", so the search looks at more than the title.
    // It also ignores case and accepts pieces of words.
    QTest::keyClicks(add->field()->lineEdit(), u"bBA mo"_s);
    EXPECT_EQ(titlesOf(add->offeredAudios()), QStringList{u"Money"_s});
    // The index counts the filtered options, so 0 is Money here and not Dancing, which led the
    // full list.
    add->choose(0);
    EXPECT_TRUE(add->field()->lineEdit()->text().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return stored(u"Mix"_s) == QStringList{u"Blue"_s, u"Money"_s}; }));
    // The offer follows the stored playlist without the field being opened again: Money goes, and
    // the two remaining titles keep their order.
    EXPECT_TRUE(waitUntil([&] {
        return titlesOf(add->offeredAudios()) == QStringList{u"Dancing"_s, u"Waterloo"_s};
    }));

    page->controlPanel()->addButton()->click();
    EXPECT_EQ(page->addTitles()->autoComplete(), nullptr);
}

// Beside the list the pane may be narrower than the field's 400: the field narrows with it
// instead of running past its edge, and its options are as wide as it.
TEST_F(PlaylistPagesTest, TheAddTitlesFieldFitsANarrowSidePane) {
    makePlaylist(u"Mix"_s, {title(0)});
    auto* page = showPlaylist(u"Mix"_s);
    page->resize(1000, 800);
    page->controlPanel()->addButton()->click();
    PlaylistAddAudioAutoComplete* add = page->addTitles()->autoComplete();
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(waitUntil([&] { return add->field() != nullptr; }));
    // The field's width is final only after the layout has run.
    settle();
    const QWidget* pane = page->addTitles()->parentWidget();
    // The field's rectangle is moved into the pane's coordinates, so that an overhang on either
    // side shows up in contains().
    const QRect inPane(add->mapTo(pane, QPoint()), add->size());
    EXPECT_TRUE(pane->rect().contains(inPane)) << inPane.right() << " > " << pane->rect().right();
    // Without this the check above would also pass in a pane wide enough for the full width, and
    // would say nothing about narrowing.
    EXPECT_LT(add->width(), PlaylistAddAudioAutoComplete::fieldWidth);
    EXPECT_EQ(add->field()->popupSize().width(), add->width());
}

TEST_F(PlaylistPagesTest, ARefusedRenameStaysInTheDialogAndADoneOneOpensThePlaylistsTab) {
    makePlaylist(u"Mix"_s, {title(0)});
    makePlaylist(u"Other"_s, {title(1)});
    auto* page = showPlaylist(u"Mix"_s);
    // Puts the playlist's page on the record first, so that a later entry in opened() can only
    // come from the dialog.
    routing->push(u"Mix"_s);

    auto refused = EditPlaylistDialog::open(*scope, page, {title(0)}, u"Mix"_s, u"Mix"_s);
    EditPlaylistDialog::nameField(refused)->setText(u"Other"_s);
    refused.view->pressConfirm();
    // The view may be destroyed while the test waits, so its pointer is tested before each use.
    ASSERT_TRUE(waitUntil([&] { return refused.view && refused.view->isFailed(); }));
    EXPECT_TRUE(refused.view->errorText().contains(u"Other"_s));
    EXPECT_EQ(playlistNames(), (QStringList{u"Mix"_s, u"Other"_s}));
    EXPECT_EQ(opened(), QStringList{u"Mix"_s});
    // The failed dialog is dismissed before the second one opens over the same page.
    refused.view->pressOk();

    auto done = EditPlaylistDialog::open(*scope, page, {title(0)}, u"Mix"_s, u"Mix"_s);
    EditPlaylistDialog::nameField(done)->setText(u"Renamed"_s);
    done.view->pressConfirm();
    // A dialog that is closed and one that is destroyed already both count as done.
    ASSERT_TRUE(waitUntil([&] { return done.overlay.isNull() || done.overlay->isClosed(); }));
    // Renamed stands before Other, against the alphabet, so the playlist keeps its place when its
    // name changes.
    EXPECT_EQ(playlistNames(), (QStringList{u"Renamed"_s, u"Other"_s}));
    // 4 is the stored index of the playlists tab, so the local audio page opened next starts
    // there.
    EXPECT_EQ(settings->getInt(u"localAudioIndex"_s), 4);
    EXPECT_EQ(opened(), (QStringList{u"Mix"_s, PageIds::localAudio}));
}

TEST_F(PlaylistPagesTest, ClearEmptiesThePlaylistAndDeleteGoesToThePlaylistsTab) {
    makePlaylist(u"Mix"_s, {title(0), title(1)});
    auto* page = showPlaylist(u"Mix"_s);
    routing->push(u"Mix"_s);
    page->controlPanel()->clearButton()->click();
    ASSERT_TRUE(waitUntil([&] { return stored(u"Mix"_s).isEmpty(); }));
    EXPECT_EQ(playlistNames(), QStringList{u"Mix"_s});

    page->controlPanel()->deleteButton()->click();
    ConfirmationDialogView* confirm = openDialogView();
    ASSERT_NE(confirm, nullptr);
    // The question names the playlist that goes.
    QStringList texts;
    for (auto* label : confirm->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(u"Delete the playlist “Mix”?"_s)) << texts.join(u'|').toStdString();
    confirm->pressConfirm();
    ASSERT_TRUE(waitUntil([&] { return playlistNames().isEmpty(); }));
    // The tab is set some time after the playlist is gone, so it needs a wait of its own before
    // the route is checked.
    EXPECT_TRUE(waitUntil([&] { return settings->getInt(u"localAudioIndex"_s) == 4; }));
    EXPECT_EQ(opened(), (QStringList{u"Mix"_s, PageIds::localAudio}));
}

TEST_F(PlaylistPagesTest, TheAddToPlaylistDialogSendsTitlesToATargetAndClosesWithoutAToast) {
    auto* dialog = AddToPlaylistDialog::open(*scope, {title(0), title(1)}, window.get());
    // No playlists: a new playlist and the liked titles only.
    ASSERT_TRUE(
        waitUntil([&] { return scope->read(playlistIDsManagerProvider).state().isData(); }));
    EXPECT_EQ(dialog->navigator()->listView()->entries().size(), 2);
    dialog->navigator()->listView()->addTo(PageIds::likedAudios);
    EXPECT_TRUE(ModalOverlay::of(dialog)->isClosed());
    // The dialog closes at once while the titles are still being stored, so the stored paths are
    // polled and not read directly.
    ASSERT_TRUE(
        waitUntil([&] { return awaitSync(collections->findLikedAudioPaths()).size() == 2; }));

    makePlaylist(u"Mix"_s, {title(0)});
    dialog = AddToPlaylistDialog::open(*scope, {title(0), title(1)}, window.get());
    const auto entries = dialog->navigator()->listView()->entries();
    ASSERT_EQ(entries.size(), 3);
    // The first two entries are fixed, a new playlist and the liked titles, so the playlists begin
    // at index 2.
    EXPECT_EQ(entries.at(2)->property("targetId").toString(), u"Mix"_s);
    entries.at(2)->click();
    EXPECT_TRUE(ModalOverlay::of(dialog)->isClosed());
    // Blue is sent too but is in the playlist already, so only Dancing is appended.
    ASSERT_TRUE(waitUntil([&] {
        return stored(u"Mix"_s) == QStringList{u"Blue"_s, u"Dancing"_s};
    }));
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(PlaylistPagesTest, TheNewPlaylistViewNeedsAFreshNameAndAnnouncesOnlyWhatItCreated) {
    makePlaylist(u"Mix"_s, {title(0)});
    auto* dialog = AddToPlaylistDialog::open(*scope, {title(1), title(2)}, window.get());
    AddToPlaylistNavigator* navigator = dialog->navigator();
    navigator->listView()->entries().first()->click();
    ASSERT_EQ(navigator->currentRoute(), u"/new"_s);
    AddToPlaylistNewView* view = navigator->newView();
    EXPECT_FALSE(view->addButton()->isEnabled());
    // Spaces alone do not count as a name.
    view->nameField()->setText(u"   "_s);
    EXPECT_FALSE(view->addButton()->isEnabled());

    view->nameField()->setText(u"Mix"_s);
    // The button looks only at whether there is a name. That the name is taken comes out in add(),
    // which leaves the view open with its error.
    ASSERT_TRUE(view->addButton()->isEnabled());
    awaitSync(view->add());
    EXPECT_TRUE(view->errorText().contains(u"Mix"_s));
    EXPECT_EQ(navigator->currentRoute(), u"/new"_s);
    // The existing playlist is neither replaced nor extended by the titles that were to go into
    // the new one.
    EXPECT_EQ(stored(u"Mix"_s), QStringList{u"Blue"_s});
    EXPECT_TRUE(toastTexts().isEmpty());

    view->nameField()->setText(u"Fresh"_s);
    awaitSync(view->add());
    EXPECT_EQ(navigator->currentRoute(), u"/"_s);
    // Creating a playlist leads back to the list but leaves the dialog open, unlike choosing a
    // target there, which closes it.
    EXPECT_FALSE(ModalOverlay::of(dialog)->isClosed());
    EXPECT_EQ(stored(u"Fresh"_s), (QStringList{u"Dancing"_s, u"Money"_s}));
    // value(0) gives an empty string when there is no toast, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(toastTexts().value(0), AppLocalizations::of().addedTo() + u" Fresh"_s);
    // The two fixed entries plus Mix and Fresh.
    EXPECT_TRUE(waitUntil([&] { return navigator->listView()->entries().size() == 4; }));

    navigator->listView()->entries().first()->click();
    // The view is asked for again, since the earlier pointer belongs to the visit that ended with
    // Fresh.
    navigator->newView()->cancelButton()->click();
    EXPECT_EQ(navigator->currentRoute(), u"/"_s);
}

TEST_F(PlaylistPagesTest, TheAddedToastOpensItsPageAfterLeavingFullWindowModeUnlessItIsShown) {
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    showAddedToPlaylistSnackBar(*scope, window.get(), u"Mix"_s);
    const auto toasts = BuildContextX::toasts(window.get());
    ASSERT_EQ(toasts.size(), 1);
    ASSERT_NE(toasts.first()->actionButton(), nullptr);
    EXPECT_EQ(toasts.first()->actionButton()->text(), AppLocalizations::of().open());
    toasts.first()->actionButton()->click();
    // One click does both: it leaves full window mode and goes to the playlist's location.
    EXPECT_FALSE(scope->read(fullWindowModeManagerProvider).state());
    EXPECT_EQ(routing->router().currentLocation(), locationForPageId(u"Mix"_s));

    // The liked titles' page shown: no toast.
    routing->push(PageIds::likedAudios);
    settle();
    // The toast from the first half must be gone, or the final check could not tell it from a new
    // one.
    BuildContextX::clearToasts(window.get());
    settle();
    showAddedToPlaylistSnackBar(*scope, window.get(), PageIds::likedAudios);
    EXPECT_TRUE(BuildContextX::toasts(window.get()).isEmpty());
}

TEST_F(PlaylistPagesTest, TheLikedPageWithoutLikedTitlesShowsItsMessage) {
    auto* page = show(new LikedAudioPage(*scope));
    // The outer page counts as loaded even with no titles; it is the shared page inside it that
    // tells an empty list apart.
    ASSERT_TRUE(waitUntil([&] { return page->body() == LikedAudioPage::Body::titles; }));
    auto* shared = qobject_cast<LocalAudioPage*>(page->content());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->body(), LocalAudioPage::Body::empty);
    EXPECT_EQ(page->findChild<NoSearchResultPage*>()->messageText(),
              AppLocalizations::of().likedSongsSubtitle());
    // The count may be drawn by a plain label or by a text that can be tapped, so both kinds are
    // collected.
    QStringList texts;
    for (auto* label : page->findChildren<QLabel*>()) texts << label->text();
    for (auto* text : page->findChildren<TapAbleText*>()) texts << text->text();
    EXPECT_TRUE(texts.contains(AppLocalizations::of().titleCount(0)))
        << texts.join(u'|').toStdString();
}

// Fails its first loads, then reads the stored liked titles.
class FlakyLikedAudiosManager : public LikedAudiosManager {
public:
    // The count of failures belongs to the test and is only pointed to, so a manager made anew by
    // the provider goes on with it instead of failing afresh. It must outlive every such manager.
    FlakyLikedAudiosManager(std::shared_ptr<LibraryCollectionsDao> collections, int* failures)
        : LikedAudiosManager(LazyService<LibraryCollectionsDao>::of(std::move(collections))),
          failures_(failures) {}

protected:
    QCoro::Task<QList<Audio>> query() override {
        // The count goes down before the throw, so with a count of 1 the first query fails and the
        // next one reaches the base class. As this is a coroutine, the exception goes to whoever
        // awaits the task.
        if (*failures_ > 0) {
            --*failures_;
            throw std::runtime_error("library offline");
        }
        auto reading = LikedAudiosManager::query();
        co_return co_await std::move(reading);
    }

private:
    int* failures_;
};

TEST_F(PlaylistPagesTest, TheLikedPageRetriesAFailedLoadOnItsCountdown) {
    ManualClock clock;
    // The clock is registered before the page exists, so that the retry countdown runs on it and
    // the test need not wait in real time.
    Registered<Clock> clockRegistration{clock};
    awaitSync(collections->addLikedAudios({title(2)}));
    int failures = 1;
    // The override must be in place before the page first reads the provider. The lambda holds a
    // reference to a local variable, so the scope may not outlive this test body.
    scope->overrideWith(likedAudiosManagerProvider, [this, &failures] {
        return std::make_unique<FlakyLikedAudiosManager>(collections, &failures);
    });
    auto* page = show(new LikedAudioPage(*scope));
    ASSERT_TRUE(waitUntil([&] { return page->body() == LikedAudioPage::Body::error; }));
    auto* error = page->findChild<ErrorRetryBody*>();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->messageText().contains(u"library offline"_s));
    // Time moves in steps of one second with the events handled in between, so each tick of the
    // countdown gets its turn. After four seconds the error must still stand; by the sixth the
    // retry must have run.
    for (int second = 0; second < 4; ++second) {
        clock.advance(std::chrono::seconds(1));
        settle();
    }
    EXPECT_EQ(page->body(), LikedAudioPage::Body::error);
    for (int second = 0; second < 2; ++second) {
        clock.advance(std::chrono::seconds(1));
        settle();
    }
    ASSERT_TRUE(waitUntil([&] { return page->body() == LikedAudioPage::Body::titles; }));
    auto* shared = qobject_cast<LocalAudioPage*>(page->content());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(titlesOf(shared->list()->audios()), QStringList{u"Money"_s});
    // The retry state holds timers of this test's clock: it goes first.
    window.reset();
    settle();
    // The clock, its registration and the failure count are locals and die before the fixture's
    // members, so what may use them is taken down by hand. The tile environment was built on the
    // scope and goes before it.
    tiles.reset();
    // The root is unset first, so that it never refers to a scope that has been destroyed.
    StateScope::setRoot(nullptr);
    scope.reset();
}

}  // namespace
