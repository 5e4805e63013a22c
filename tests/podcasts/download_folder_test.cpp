/*
 * Checks what choosing a downloads folder does to downloads that already exist. SetUp fetches one
 * episode to the end, then a test sets the dialog's answer and calls setDownloadsDirectory. Index,
 * disk, manager state and stored setting are compared afterwards, to show either that nothing
 * changed or that the old download is gone.
 */
#include "download_fixture.h"

#include "podcasts/service/download_exception.h"
#include "support/wait.h"

#include <QFileInfo>

namespace {

class DownloadFolderTest : public DownloadTest {
protected:
    Audio downloaded;
    QString file;

    void SetUp() override {
        // Must run first: it creates the scope that the download below is watched through.
        DownloadTest::SetUp();
        server.on("GET", u"/kept.mp3"_s, LoopbackResponse::bytes("abc", "audio/mpeg"));
        downloaded = episode(u"/kept.mp3"_s);
        auto w = scope->watch(podcastEpisodeDownloadManagerProvider(downloaded));
        awaitSync(w->startDownload());
        // ASSERT rather than EXPECT, because the next line dereferences the file path.
        ASSERT_EQ(w.state().valueOrNull()->status, DownloadStatus::completed);
        file = *w.state().valueOrNull()->filePath;
        // The overall manager's state may arrive later than the episode's, and the tests
        // dereference it without a check.
        ASSERT_TRUE(waitUntil([this] { return downloads().valueOrNull() != nullptr; }));
    }

    void expectDownloadsKept() {
        EXPECT_EQ(index->removeAllCalls, 0);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(index->rows.size(), 1);
        EXPECT_EQ(downloads().valueOrNull()->recentDownloads, QList<Audio>{downloaded});
        EXPECT_EQ(settings->getString(PreferenceKeys::downloadsCustomDir), folder);
    }
};

// Only a folder that really differs from the one in force costs the user their downloads.
TEST_F(DownloadFolderTest, NoChangeOfFolderDeletesNothing) {
    struct Case {
        const char* name;
        std::optional<QString> answer;
    };
    const std::vector<Case> cases = {
        {"dialog cancelled", std::nullopt},
        {"the same folder", folder},
        {"the same folder, written otherwise", folder + u"/./"_s},
        {"a folder that does not exist", tmp.filePath(u"gone"_s)},
    };
    // The cases share one fixture, so each one also depends on the earlier ones having changed
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chooser->answer = c.answer;
        // The result is the folder in force as it was stored: the answer `folder` plus "/./" comes
        // back without that suffix.
        EXPECT_EQ(awaitSync(downloads().setDownloadsDirectory()), folder);
        expectDownloadsKept();
        EXPECT_EQ(downloads().valueOrNull()->downloadsDirectory, folder);
    }
    EXPECT_EQ(chooser->asked, int(cases.size()));
}

TEST_F(DownloadFolderTest, AnotherFolderIsProbedStoredAndTheOldDownloadsDeleted) {
    const QString other = tmp.filePath(u"other"_s);
    // The folder has to exist, since a missing one is treated as no change.
    QDir().mkpath(other);
    // The user's own "test" file, which the write probe must leave alone.
    QFile test(QDir(other).filePath(u"test"_s));
    ASSERT_TRUE(test.open(QIODevice::WriteOnly));
    test.write("mine");
    test.close();
    chooser->answer = other;

    EXPECT_EQ(awaitSync(downloads().setDownloadsDirectory()), other);
    EXPECT_EQ(settings->getString(PreferenceKeys::downloadsCustomDir), other);
    EXPECT_EQ(index->removeAllCalls, 1);
    EXPECT_FALSE(QFileInfo::exists(file));
    const DownloadManagerState& state = *downloads().valueOrNull();
    EXPECT_EQ(state.downloadsDirectory, other);
    EXPECT_TRUE(state.recentDownloads.isEmpty());
    // A probe file left behind, hidden or not, would appear in this list.
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"test"_s});
    ASSERT_TRUE(test.open(QIODevice::ReadOnly));
    EXPECT_EQ(test.readAll(), "mine");
}

TEST_F(DownloadFolderTest, AFolderThatCannotHoldAFileIsRefusedAndNothingChanges) {
    // Tests may run as root: a folder of the kernel's is one where no file can be made.
    chooser->answer = u"/proc/self"_s;
    try {
        awaitSync(downloads().setDownloadsDirectory());
        FAIL() << "no exception";
    } catch (const InvalidDownloadsDirectoryException& e) {
        // Just the fixed start of the message is compared; what follows it may vary.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"Selected directory is not valid: "_s))
            << e.what();
    }
    expectDownloadsKept();
}

}  // namespace
