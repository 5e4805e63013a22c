/*
 * Checks when patch notes count as dismissed and what the dialog's two buttons do. `install`
 * imitates a new start: it registers a package version and replaces the root scope, while the
 * stored settings stay. The first test moves through several versions and compares the dismissed
 * flags. The second opens the dialog over the fixture's window, tries its links and closes it once
 * with each button.
 */
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_overlay.h"
#include "settings/data/project_info.h"
#include "settings/manager/patch_notes_disposed_managers.h"
#include "settings/settings_view_fixture.h"
#include "settings/view/patch_notes_dialog.h"
#include "settings/view/scope_start_up_notes.h"
#include "support/recording_url_opener.h"
#include "support/wait.h"

#include <QPushButton>
#include <QTextBrowser>

namespace {

class PatchNotesTest : public SettingsViewTest {
protected:
    void install(const QString& version) {
        ServiceRegistry::instance().registerInstance(std::make_shared<PackageInfo>(
            PackageInfo{u"Tavelune"_s, u"org.brimwell.Tavelune"_s, version, u"1"_s}));
        // A new start: the managers read again.
        StateScope::setRoot(nullptr);
        // The assignment destroys the old scope, which is why the root pointer is cleared before
        // it. References to managers of the old scope are dead from here on and have to be read
        // again.
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
    }
    ConfirmationDialogView* openNotes() {
        window->show();
        // The task is detached and not awaited, so this method can hand back the card while the
        // dialog is open. The result is null if no overlay opened or if the last one holds another
        // kind of card.
        detachLogged(PatchNotesDialog::show(*scope, window.get()), u"test"_s);
        settle();
        const auto overlays = ModalOverlay::openOverlays(window.get());
        return overlays.isEmpty() ? nullptr
                                  : qobject_cast<ConfirmationDialogView*>(overlays.last()->card());
    }
};

TEST_F(PatchNotesTest, TheNotesComeBackOnlyWhenTheInstalledVersionChanges) {
    // Over the scope of the current start.
    auto notes = [this] { return ScopeStartUpNotes(*scope); };
    // notes() makes a new object for each call, so after `install` it reads the new scope and not
    // the destroyed one.
    EXPECT_FALSE(notes().patchNotesDisposed());
    EXPECT_FALSE(notes().specialNotesDisposed());
    awaitSync(scope->read(recentPatchNotesDisposedManagerProvider).disposeNotes());
    EXPECT_TRUE(notes().patchNotesDisposed());
    EXPECT_FALSE(notes().specialNotesDisposed());
    // The setting holds the version whose notes were dismissed, not a yes or no. That is how 3.0.9
    // stays dismissed after a restart while 3.1.0 shows its notes.
    EXPECT_EQ(settings->service->getString(u"kPatchNotesDisposed"_s), u"3.0.9"_s);

    install(u"3.0.9"_s);
    EXPECT_TRUE(notes().patchNotesDisposed());
    install(u"3.1.0"_s);
    EXPECT_FALSE(notes().patchNotesDisposed());
    awaitSync(notes().disposeSpecialNotes());
    EXPECT_TRUE(notes().specialNotesDisposed());
    // Going back to an older version shows its notes again.
    install(u"3.0.8"_s);
    // The recent notes were dismissed under 3.0.9 and the special ones under 3.1.0. 3.0.8 is older
    // than both and still shows them, so versions are compared for equality, not for order.
    EXPECT_FALSE(notes().patchNotesDisposed());
    EXPECT_FALSE(notes().specialNotesDisposed());

    // Special notes belong to one exact version: 3.0.0 has some, and 3.0.1 does not inherit them.
    EXPECT_TRUE(notes().specialNotes(u"3.0.0"_s).has_value());
    EXPECT_FALSE(notes().specialNotes(u"3.0.1"_s).has_value());
}

TEST_F(PatchNotesTest, BothButtonsDismissTheNotesAndSponsorMeOpensTheSponsorPage) {
    RecordingUrlOpener::Installed browser;
    ConfirmationDialogView* dialog = openNotes();
    ASSERT_NE(dialog, nullptr);
    auto* notes = dialog->findChild<PatchNotesDialog*>();
    ASSERT_NE(notes, nullptr);
    EXPECT_FALSE(notes->failed());
    // The card is sized around the notes, not collapsed to a line.
    EXPECT_GE(notes->width(), 500);
    EXPECT_GE(notes->height(), 400);
    // geometry() is relative to the notes' parent, so it is moved by the parent's offset in the
    // dialog first. Notes at (10, 20) in a parent at (5, 40) lie at (15, 60).
    EXPECT_TRUE(dialog->rect().contains(
        notes->geometry().translated(notes->parentWidget()->mapTo(dialog, QPoint(0, 0)))));
    EXPECT_GE(dialog->height(), notes->height() + dialog->confirmButton()->height());
    EXPECT_TRUE(notes->text()->toPlainText().contains(u"Changelog"_s));
    EXPECT_FALSE(dialog->barrierDismissible());
    // Only https links leave for the browser.
    Q_EMIT notes->text()->anchorClicked(QUrl(u"javascript:alert(1)"_s));
    Q_EMIT notes->text()->anchorClicked(QUrl(u"http://example.org/x"_s));
    EXPECT_TRUE(browser.opener->opened.isEmpty());
    Q_EMIT notes->text()->anchorClicked(QUrl(u"https://example.org/x"_s));
    EXPECT_EQ(browser.opener->opened.size(), 1);

    ASSERT_EQ(dialog->cancelButton()->text(), u"Sponsor Me"_s);
    dialog->cancelButton()->click();
    // The dismissal is stored asynchronously after the click, so the test waits for the manager's
    // state to turn true.
    ASSERT_TRUE(
        waitUntil([&] { return scope->read(recentPatchNotesDisposedManagerProvider).state(); }));
    // The https link above is already in the list, so the sponsor page is looked for at its end.
    EXPECT_EQ(browser.opener->opened.last(), ProjectInfo::current().sponsorPage);

    // Without a browser the notes still count as read.
    install(u"3.1.0"_s);
    // Emptied so that the last check speaks for the confirm button alone. The new version has made
    // the notes undismissed again, so the wait below can't be met by the first dismissal.
    browser.opener->opened.clear();
    dialog = openNotes();
    ASSERT_NE(dialog, nullptr);
    dialog->confirmButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return scope->read(recentPatchNotesDisposedManagerProvider).state(); }));
    EXPECT_TRUE(browser.opener->opened.isEmpty());
}

}  // namespace
