/*
 * Checks which files a clean-up of the downloads folder deletes. One test works on the manifest
 * directly: it records paths, then sweeps with the set of files still in use. The other goes
 * through the download service with two finished downloads and one still streaming, whose partial
 * file is missing from the set and must survive all the same.
 */
#include "download_fixture.h"
#include "support/wait.h"

#include <QFileInfo>

namespace {

using DownloadManifestTest = DownloadTest;

// A failed ASSERT leaves this helper alone, not the calling test. The file is closed when `f` goes
// out of scope.
void writeFileOf(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The clean-up deletes only files this application created and nobody still names; the
// folder may be the user's own.
TEST_F(DownloadManifestTest, TheSweepDeletesOnlyOurUnnamedFiles) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    const QString kept = dir.filePath(u"Show_Kept_1_1_.mp3"_s);
    const QString unsubscribed = dir.filePath(u"Show_Gone_1_1_.mp3"_s);
    const QString notes = dir.filePath(u"notes.txt"_s);
    // Named like a download but not recorded below, which shows that the name does not decide.
    const QString lookalike = dir.filePath(u"Show_Mine_1_1_.mp3"_s);
    const QString subfolder = dir.filePath(u"Show_Folder_1_1_.mp3"_s);
    const QString link = dir.filePath(u"Show_Link_1_1_.mp3"_s);
    // Lies outside the swept folder, so its loss would mean that the sweep had followed the link.
    const QString target = tmp.filePath(u"precious.mp3"_s);
    for (const QString& path : {kept, unsubscribed, notes, lookalike, target})
        writeFileOf(path, "x");
    QDir().mkpath(subfolder);
    ASSERT_TRUE(QFile::link(target, link));

    DownloadManifest& manifest = service->manifest();
    // Ours: the kept and the unsubscribed download; a folder and a link stand where files of
    // ours were once, put there by someone else.
    for (const QString& path : {kept, unsubscribed, subfolder, link})
        awaitSync(manifest.record(path));

    const QStringList deleted = awaitSync(manifest.sweep(QSet<QString>{kept}));

    EXPECT_EQ(deleted, QStringList{unsubscribed});
    EXPECT_FALSE(QFileInfo::exists(unsubscribed));
    for (const QString& path : {kept, notes, lookalike, target})
        EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(QFileInfo(subfolder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Four paths were recorded and one remains: the subfolder and the link are left on disk but
    // dropped from the manifest.
    EXPECT_EQ(manifest.entries(), QStringList{kept});
}

TEST_F(DownloadManifestTest, TheCleanUpSparesRunningDownloadsAndIndexedFiles) {
    server.on("GET", u"/done.mp3"_s, LoopbackResponse::bytes("abc", "audio/mpeg"));
    server.on("GET", u"/stale.mp3"_s, LoopbackResponse::bytes("abc", "audio/mpeg"));
    // The callback never returns nullopt, so this body has no end and the download runs until it
    // is cancelled.
    server.on("GET", u"/slow.mp3"_s,
              LoopbackResponse::streamed(
                  [](qint64) -> std::optional<QByteArray> { return QByteArray(4096, 'x'); },
                  std::chrono::milliseconds(20), "audio/mpeg"));
    const auto fetch = [this](const QString& path, const QString& title) {
        auto w = scope->watch(podcastEpisodeDownloadManagerProvider(episode(path, title)));
        awaitSync(w->startDownload());
        return *w.state().valueOrNull()->filePath;
    };
    const QString done = fetch(u"/done.mp3"_s, u"Done"_s);
    // Downloaded, then forgotten by the index (its podcast was unsubscribed).
    const QString stale = fetch(u"/stale.mp3"_s, u"Stale"_s);
    auto running = scope->watch(podcastEpisodeDownloadManagerProvider(episode(u"/slow.mp3"_s)));
    // Started without waiting, as awaitSync would not return from an endless download.
    auto run = startFuture(running->startDownload());
    // Two finished files and one partial file. Without this wait the clean-up could run before the
    // partial file exists, and sparing it would prove nothing.
    ASSERT_TRUE(waitUntil([this] { return folderEntries().size() == 3; }));

    // The set passed in decides: the fake index still has a row for the stale file, which is
    // deleted nevertheless.
    const QStringList deleted = awaitSync(service->deleteUnrecordedFiles(QSet<QString>{done}));

    EXPECT_EQ(deleted, QStringList{stale});
    EXPECT_TRUE(QFileInfo::exists(done));
    EXPECT_EQ(folderEntries().size(), 2);  // the done file and the running part file
    running->cancelDownload();
    // Cancelling is not instant; the partial file is checked once the run has ended.
    ASSERT_TRUE(waitUntil([&run] { return run.isCompleted(); }));
    EXPECT_EQ(folderEntries(), QStringList{QFileInfo(done).fileName()});
}

}  // namespace
