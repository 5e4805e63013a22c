/*
 * Drives the file and folder pickers through the real Qt dialogs. A test starts a pick as a
 * future, finds the dialog among the application's top-level widgets with openDialog(), accepts,
 * rejects or destroys it, and collects the result with answered(). Each dialog has to be finished
 * before the next one is looked for, since openDialog() takes whichever file dialog is visible.
 */
#include "platform/async.h"
#include "plugins/qt_file_picker.h"
#include "plugins/qt_file_selector.h"
#include "support/wait.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The dialog the plugin opened, once it is showing.
QFileDialog* openDialog() {
    // Stays null when no dialog shows before the wait gives up; the callers assert on that.
    QFileDialog* found = nullptr;
    const bool shown = waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) found = d;
        return found != nullptr;
    });
    return shown ? found : nullptr;
}

// Waits for the future with the event loop running, so that the dialog's result can arrive, and
// only then collects it. A wait that never ends is reported with ADD_FAILURE, since ASSERT can't
// be used in a function that returns a value. The T{} returned then looks like a cancel; the
// recorded failure tells them apart.
template <typename T>
T answered(Future<T> future) {
    if (!waitUntil([&] { return future.isCompleted(); })) {
        ADD_FAILURE() << "the dialog's wait never ended";
        return T{};
    }
    return awaitSync(toTask(future));
}

// The real dialogs, answered as a user would: they open without a nested event loop, so the
// test goes on while they show.
TEST(HostFileDialogsTest, TheDialogsGiveTheChosenPathsAndNothingWhenCancelled) {
    QTemporaryDir dir;
    // A space and markup characters in the name show that the path comes back exactly as it is on
    // disk.
    const QString file = dir.filePath(u"feeds <b>.opml"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QtFilePicker picker;
    QtFileSelector selector;

    auto picking = startFuture(picker.pickFile());
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->setDirectory(dir.path());
    dialog->selectFile(file);
    // accept() is protected in QFileDialog but public in QDialog; being virtual, it still runs the
    // file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    EXPECT_EQ(answered(picking), std::optional<QString>(file));

    auto choosing = startFuture(selector.getDirectoryPath());
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    dialog->setDirectory(dir.path());
    dialog->selectFile(dir.path());
    static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    EXPECT_EQ(answered(choosing), std::optional<QString>(dir.path()));

    auto cancelling = startFuture(picker.pickFiles());
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    dialog->reject();
    // Picking several files reports a cancel as an empty list, where the single picks give
    // nullopt.
    EXPECT_TRUE(answered(cancelling).isEmpty());
}

// Never the program's working folder: the folder given (the current music folder), else home.
TEST(HostFileDialogsTest, TheFolderDialogOpensAtTheGivenFolderElseAtHome) {
    QTemporaryDir music;
    // Both sides are compared in canonical form, or a temporary or home folder reached through a
    // symbolic link would differ in spelling only.
    const QString home = QDir(QDir::homePath()).canonicalPath();
    const struct {
        const char* name;
        QString start;
        QString opensAt;
    } cases[] = {
        {"an existing folder", music.path(), QDir(music.path()).canonicalPath()},
        {"no folder", QString(), home},
        {"a folder that is gone", music.filePath(u"gone"_s), home},
    };
    QtFileSelector selector;
    QtFilePicker picker;
    for (const auto& c : cases) {
        auto choosing = startFuture(selector.getDirectoryPath(c.start));
        QFileDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << c.name;
        EXPECT_EQ(dialog->directory().canonicalPath(), c.opensAt) << c.name;
        // Closes this case's dialog before the next one opens, so that openDialog() can't find the
        // old one.
        dialog->reject();
        EXPECT_EQ(answered(choosing), std::nullopt) << c.name;
    }
    auto picking = startFuture(picker.pickFile());
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().canonicalPath(), home);
    dialog->reject();
    EXPECT_EQ(answered(picking), std::nullopt);
}

TEST(HostFileDialogsTest, ClosingTheWindowUnderADialogEndsItsWaitAsACancel) {
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    // The window must be active before the pick starts; the check below expects the dialog to be
    // its child.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QtFilePicker picker;
    auto picking = startFuture(picker.pickFile());
    QFileDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), window);
    // Deletes the dialog along with its parent, so neither accept() nor reject() is called and the
    // wait has to end another way. The dialog pointer must not be used after this.
    delete window;
    EXPECT_EQ(answered(picking), std::nullopt);
}

}  // namespace
