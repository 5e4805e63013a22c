/*
 * Runs PathBookmarks over real folders in a temporary directory, both directly through mint and
 * resolve and behind SecureBookmarkService, which keeps the bookmark in the settings as Base64
 * text. A bookmark here is the folder's path in file-system bytes, so it resolves only while that
 * folder exists. A direct caller sees a failure as BookmarkPluginException; behind the service the
 * same failure becomes an error line in the log and an empty answer.
 */
#include "plugins/path_bookmarks.h"
#include "common/data/preference_keys.h"
#include "extensions/platform_x.h"
#include "external_path/service/secure_bookmark_service.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/plugins/bookmarks_plugin.h"
#include "settings/settings_test_util.h"
#include "support/log_capture.h"
#include "support/registered.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The kept bookmarks over real folders, with the layer the host registers here.
class PathBookmarksTest : public ::testing::Test {
protected:
    ManualClock pathClock;
    Registered<Clock> pathClockRegistration{pathClock};
    QTemporaryDir root;
    SettingsFixture pathPrefs;
    PathBookmarks layer;
    std::shared_ptr<SecureBookmarkService> bookmarks;
    LogCapture pathLogs;

    void SetUp() override {
        // In debug builds the service mints and resolves nothing while this variable is set, so it
        // is cleared for the test and set again in TearDown.
        qunsetenv(PlatformX::kTestVariable);
        // The service gets a layer of its own; the `layer` member serves the tests that call mint
        // and resolve directly.
        bookmarks = std::make_shared<SecureBookmarkService>(pathPrefs.service,
                                                            std::make_shared<PathBookmarks>());
    }
    void TearDown() override { qputenv(PlatformX::kTestVariable, "1"); }

    QString folder(const QString& name) {
        const QString path = root.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    std::vector<QString> errors() const { return pathLogs.messages(ReportType::error); }
};

TEST_F(PathBookmarksTest, AFolderIsSavedAndRestoredAndOnceDeletedItsRestoreIsLogged) {
    const QString music = folder(u"Björk ♪ & <b>"_s);
    // The stored bytes must be those of `music` alone. `sub` does not exist, so the path has to be
    // cleaned as text; following it through the file system would fail.
    awaitSync(bookmarks->saveBookmarkFor(music + u"/sub/.."_s, PreferenceKeys::directoryBookmark));
    const auto kept = pathPrefs.service->getString(PreferenceKeys::directoryBookmark);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(SecureBookmarkService::decodeStrictly(*kept), QFile::encodeName(music));

    EXPECT_EQ(awaitSync(bookmarks->restoreBookmark(SecureBookmarkService::directoryLabel,
                                                   PreferenceKeys::directoryBookmark)),
              music);
    // The save has written an info line as well, so only the last one is compared.
    EXPECT_EQ(pathLogs.messages(ReportType::info).back(),
              u"Restored macOS security-scoped access for tavelune_local_audio: "_s + music);

    ASSERT_TRUE(QDir(music).removeRecursively());
    EXPECT_EQ(awaitSync(bookmarks->restoreBookmark(SecureBookmarkService::directoryLabel,
                                                   PreferenceKeys::directoryBookmark)),
              std::nullopt);
    // The log covers the test from its start, so this exact list also shows that the save and the
    // first restore logged no error.
    EXPECT_EQ(
        errors(),
        std::vector<QString>{
            u"Failed to restore security-scoped bookmark for tavelune_local_audio: no folder at "_s +
            music});
    // Kept: the folder may be back (a drive plugged in again) at the next start.
    EXPECT_EQ(pathPrefs.service->getString(PreferenceKeys::directoryBookmark), kept);
}

TEST_F(PathBookmarksTest, ABookmarkIsThePathInFileSystemBytesNeverStaleWithAccessStarted) {
    const QString music = folder(u"music"_s);
    const MintedBookmark minted = awaitSync(layer.mint(music));
    EXPECT_EQ(minted.bookmark, QFile::encodeName(music));
    const ResolvedBookmark resolved = awaitSync(layer.resolve(u"label"_s, minted.bookmark));
    EXPECT_EQ(resolved.path, music);
    EXPECT_FALSE(resolved.stale);
    // Goes together with `stale` being false: the service rejects an answer in which one is set
    // without the other.
    EXPECT_FALSE(resolved.refreshed.has_value());
    EXPECT_TRUE(resolved.accessStarted);
}

TEST_F(PathBookmarksTest, WhatIsNoFolderIsNeitherMintedNorResolved) {
    const QString file = root.filePath(u"track.mp3"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name the file-system encoding cannot carry.
    const QByteArray latin1Name = QFile::encodeName(root.path()) + "/caf\xe9";
    // In UTF-8 the byte 0xE9 must be followed by two more bytes, so this name is malformed. The
    // folder has to exist, or a failure could just as well mean a missing folder.
    ASSERT_EQ(::mkdir(latin1Name.constData(), 0700), 0);
    // Qt cannot name it, so cannot remove it either.
    struct RemoveLatin1 {
        QByteArray name;
        // Runs before the fixture's temporary directory is removed, and also when a failed ASSERT
        // leaves the test early.
        ~RemoveLatin1() { ::rmdir(name.constData()); }
    } removeLatin1{latin1Name};

    const struct {
        QByteArray bookmark;
        QString failure;
    } unresolvable[] = {
        {QFile::encodeName(file), u"not a folder: "_s + file},
        {QFile::encodeName(root.filePath(u"gone"_s)),
         u"no folder at "_s + root.filePath(u"gone"_s)},
        {"music", u"not an absolute path: music"_s},
        {latin1Name, u"the folder's name is not valid UTF-8: "_s + QFile::decodeName(latin1Name)},
        {{}, u"empty bookmark"_s},
    };
    for (const auto& c : unresolvable) {
        SCOPED_TRACE(c.failure.toStdString());
        try {
            awaitSync(layer.resolve(u"label"_s, c.bookmark));
            // Reached only if resolve did not throw. It records the failure without leaving the
            // loop, so the remaining rows still run.
            ADD_FAILURE() << "resolved";
        } catch (const BookmarkPluginException& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.failure);
        }
    }

    // Through the service: logged, nothing stored, nothing thrown.
    for (const QString& path : {file, root.filePath(u"gone"_s), QString()}) {
        awaitSync(bookmarks->saveBookmarkFor(path, PreferenceKeys::downloadsBookmark));
        EXPECT_FALSE(pathPrefs.store->contains(PreferenceKeys::downloadsBookmark))
            << path.toStdString();
    }
    // One line each for the plain file, the missing folder and the null path.
    EXPECT_EQ(errors().size(), 3u);
    // Saving takes a QString, which cannot carry this name, so the bookmark is written to the
    // settings by hand in the Base64 form the service reads.
    ASSERT_TRUE(awaitSync(pathPrefs.service->setValue(PreferenceKeys::downloadsBookmark,
                                                      QString::fromLatin1(latin1Name.toBase64()))));
    EXPECT_EQ(awaitSync(bookmarks->restoreBookmark(SecureBookmarkService::downloadsLabel,
                                                   PreferenceKeys::downloadsBookmark)),
              std::nullopt);
    EXPECT_TRUE(errors().back().startsWith(
        u"Failed to restore security-scoped bookmark for tavelune_downloads: the folder's name is not valid UTF-8"_s));
}

}  // namespace
