/*
 * Runs episode downloads from the loopback server into a temporary folder and checks what each
 * leaves behind: the file, the index row, the manifest entry and the download manager's state. The
 * tests work through the per-episode manager, watched through the scope, because a watch also
 * keeps a running download alive. They cover success, failure, cancelling and unusual URLs. After
 * each outcome the folder's whole listing is compared, which also catches a forgotten part file.
 */
#include "download_fixture.h"

#include "common/data/podcast_download_file.h"
#include "platform/standard_dirs.h"
#include "podcasts/service/download_exception.h"
#include "support/wait.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

using EpisodeDownloadTest = DownloadTest;

// A platform without a downloads directory.
struct NoDownloadsDir : StandardDirs {
    std::optional<QString> downloads() const override { return std::nullopt; }
};

TEST_F(EpisodeDownloadTest, AChunkedBodyIsSavedExactlyWithRisingProgressAndRecorded) {
    // 1 MiB in pieces of 64 KiB makes 16 pieces, 40 ms apart: over half a second, which leaves
    // room for the three or more progress reports expected below.
    const QByteArray body = downloadBody(1024 * 1024);
    // Paced pieces of a body of known length: the progress rises as they arrive (the client
    // reports it at most every 100 ms).
    server.on("GET", u"/ep1.mp3"_s,
              LoopbackResponse::bytes(body, "audio/mpeg").inPieces(64 * 1024, 40ms));
    // The server answers by path, so the query does not matter to it. Nor may it spoil the saved
    // name, which must still end in .mp3.
    const Audio audio = episode(u"/ep1.mp3?token=1"_s);
    // Declared before the watch, whose callback writes to it, so it is destroyed later. Values are
    // taken only from loading states.
    std::vector<double> progress;
    auto episodeWatch = scope->watch(podcastEpisodeDownloadManagerProvider(audio),
                                     [&progress](const AsyncValue<PodcastDownload>& next) {
                                         if (next.isLoading() && next.progress())
                                             progress.push_back(*next.progress());
                                     });
    ASSERT_TRUE(waitUntil([&] { return episodeWatch.state().isData(); }));
    // An episode that was never downloaded starts out as removed, so the toggle below starts a
    // download.
    EXPECT_EQ(episodeWatch.state().valueOrNull()->status, DownloadStatus::removed);

    awaitSync(episodeWatch->toggleDownload());
    ASSERT_TRUE(settled(*episodeWatch));

    // Asked whole and as stored: a compressed transfer could not be checked against its length.
    const LoopbackRequest request = server.requestsTo(u"/ep1.mp3"_s).value(0);
    // With a compressed body the announced length would count other bytes than those saved.
    EXPECT_EQ(request.header("Accept-Encoding"), "identity");
    EXPECT_FALSE(request.hasHeader("Range"));

    const PodcastDownload& done = *episodeWatch.state().valueOrNull();
    ASSERT_EQ(done.status, DownloadStatus::completed);
    // The expected path is worked out apart from the result: the folder plus the episode's
    // download id.
    const QString path = QDir(folder).filePath(audio.podcastDownloadId());
    EXPECT_TRUE(path.endsWith(u"_.mp3"_s));
    EXPECT_EQ(done.filePath, path);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), body);
    // The complete listing, so a part file left behind would fail here.
    EXPECT_EQ(folderEntries(), QStringList{audio.podcastDownloadId()});
    EXPECT_EQ(service->manifest().entries(), QStringList{path});

    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Reports start at zero and reach exactly one before the state changes to completed.
    EXPECT_DOUBLE_EQ(progress.front(), 0.0);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    // The index, the manifest and the service's lookup must all name the same path.
    ASSERT_EQ(index->rows.size(), 1);
    EXPECT_EQ(index->rows[0].filePath, path);
    EXPECT_EQ(index->rows[0].feedUrl, audio.feedUrl());
    EXPECT_EQ(service->getDownloadPath(audio), path);

    const DownloadManagerState& state = *downloads().valueOrNull();
    // On completion the episode moves from the active downloads to the recent ones.
    EXPECT_EQ(state.recentDownloads, QList<Audio>{audio});
    EXPECT_TRUE(state.activeDownloads.isEmpty());
    ASSERT_TRUE(state.lastEvent);
    EXPECT_EQ(DownloadManager::toastText(*state.lastEvent), u"Download finished: Ep 1"_s);

    // A chunked body of unknown length is saved whole too, reporting no progress.
    auto chunked = LoopbackResponse::bytes(body, "audio/mpeg").inPieces(48 * 1024, 2ms);
    chunked.chunked = true;
    server.on("GET", u"/ep2.mp3"_s, chunked);
    const Audio second = episode(u"/ep2.mp3"_s, u"Ep 2"_s);
    auto secondWatch = scope->watch(podcastEpisodeDownloadManagerProvider(second));
    // Awaiting the start waits for the whole download, so the state can be read on the next line.
    awaitSync(secondWatch->startDownload());
    ASSERT_EQ(secondWatch.state().valueOrNull()->status, DownloadStatus::completed);
    QFile secondFile(*secondWatch.state().valueOrNull()->filePath);
    ASSERT_TRUE(secondFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(secondFile.readAll(), body);
    // The newest download comes first in the list.
    EXPECT_EQ(downloads().valueOrNull()->recentDownloads, (QList<Audio>{second, audio}));
    // Removed first, so the checks for emptiness below hold for both downloads.
    awaitSync(secondWatch->removeDownload());

    // Toggled again, the download goes: file, row, recent entry and manifest entry.
    awaitSync(episodeWatch->toggleDownload());
    EXPECT_EQ(episodeWatch.state().valueOrNull()->status, DownloadStatus::removed);
    EXPECT_TRUE(folderEntries().isEmpty());
    EXPECT_TRUE(index->rows.isEmpty());
    EXPECT_TRUE(service->manifest().entries().isEmpty());
    EXPECT_TRUE(downloads().valueOrNull()->recentDownloads.isEmpty());
    EXPECT_EQ(DownloadManager::toastText(*downloads().valueOrNull()->lastEvent),
              u"Download removed: Ep 1"_s);
}

// An episode with a long title: every name the download creates, its part file too, fits the
// file-name limit of the folder, and the episode is saved.
TEST_F(EpisodeDownloadTest, AnEpisodeWithALongTitleIsSaved) {
    const QByteArray body = downloadBody(256 * 1024);
    server.on("GET", u"/long.mp3"_s,
              LoopbackResponse::bytes(body, "audio/mpeg").inPieces(32 * 1024, 30ms));
    // 11 characters plus 239 make 250. With a name limit of 255 only five are left, too few for
    // both an extension and a part suffix, so the title cannot go into the name unshortened.
    const QString title = u"Episode 7: "_s + QString(239, u'w');
    ASSERT_EQ(title.size(), 250);
    const Audio audio = episode(u"/long.mp3"_s, title);
    qsizetype longest = 0;
    // Lists the folder on each state change. The body comes in 8 pieces over about a quarter of a
    // second, so some changes fall while the part file exists. Lengths are counted in UTF-8 bytes,
    // not in characters.
    auto episodeWatch = scope->watch(podcastEpisodeDownloadManagerProvider(audio),
                                     [this, &longest](const AsyncValue<PodcastDownload>&) {
                                         for (const QString& name : folderEntries())
                                             longest = std::max(longest, name.toUtf8().size());
                                     });
    awaitSync(episodeWatch->startDownload());
    ASSERT_TRUE(settled(*episodeWatch));
    ASSERT_EQ(episodeWatch.state().valueOrNull()->status, DownloadStatus::completed);
    // The part file was seen while the body came in.
    EXPECT_EQ(longest, audio.podcastDownloadId().toUtf8().size() +
                           PodcastDownloadFile::partSuffix.toUtf8().size());
    // 255 bytes is the usual limit for one file name on common file systems.
    EXPECT_LE(longest, 255);
    EXPECT_EQ(folderEntries(), QStringList{audio.podcastDownloadId()});
    QFile saved(*episodeWatch.state().valueOrNull()->filePath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), body);
}

// Whatever goes wrong, the folder is as before: no file, no part file, no row, no manifest
// entry, and the episode is marked failed, never "removed".
TEST_F(EpisodeDownloadTest, AFailedDownloadLeavesNothingBehind) {
    const QByteArray body = downloadBody(200 * 1024);
    struct Case {
        const char* name;
        LoopbackResponse response;
    };
    // The 206 is refused although its body is complete, because no range was asked for. The cut
    // body stops after 100 of its 200 KiB, so it has to be noticed by its length and not by its
    // status.
    const std::vector<Case> cases = {
        {"partial content", LoopbackResponse::bytes(body, "audio/mpeg", 206)},
        {"not found", LoopbackResponse::bytes(body, "text/html", 404)},
        {"server error", LoopbackResponse::withStatus(500, "oops")},
        {"cut body",
         [&] {
             auto r = LoopbackResponse::bytes(body, "audio/mpeg");
             r.truncateAfter = 100 * 1024;
             return r;
         }()},
        {"dropped connection", LoopbackResponse::dropConnection()},
    };
    // The user's own file where one of the downloads would go: never ours to list or delete.
    const QString mine = episode(u"/case2.mp3"_s, u"Ep 2"_s).podcastDownloadId();
    // No download has run yet, so the folder has to be made here.
    QDir().mkpath(folder);
    QFile user(QDir(folder).filePath(mine));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("mine");
    user.close();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts from 1, so the second case, the 404, is the one whose target name is already
        // taken by the user's file. Path and title must match those used for `mine`.
        const QString target = u"/case%1.mp3"_s.arg(++n);
        server.on("GET", target, c.response);
        const Audio audio = episode(target, u"Ep %1"_s.arg(n));
        // Keeps the highest progress seen; a state without progress counts as zero.
        double progress = 0;
        auto episodeWatch = scope->watch(podcastEpisodeDownloadManagerProvider(audio),
                                         [&progress](const AsyncValue<PodcastDownload>& next) {
                                             progress =
                                                 std::max(progress, next.progress().value_or(0));
                                         });
        awaitSync(episodeWatch->startDownload());
        ASSERT_TRUE(settled(*episodeWatch));
        EXPECT_EQ(episodeWatch.state().valueOrNull()->status, DownloadStatus::failed);
        // An error page's body is no progress of the episode.
        if (c.response.status != 200) {
            EXPECT_EQ(progress, 0.0);
        }
        EXPECT_FALSE(episodeWatch.state().valueOrNull()->filePath);
        // Checked after each case, so a leftover is reported under the case that caused it.
        EXPECT_EQ(folderEntries(), QStringList{mine});
        EXPECT_TRUE(index->rows.isEmpty());
        EXPECT_TRUE(service->manifest().entries().isEmpty());
        const auto& state = *downloads().valueOrNull();
        EXPECT_TRUE(state.activeDownloads.isEmpty());
        EXPECT_TRUE(state.recentDownloads.isEmpty());
        EXPECT_EQ(DownloadManager::toastText(*state.lastEvent), u"Download failed: Ep %1"_s.arg(n));
    }
    // The file must also have kept its content: the refused download may not have opened it for
    // writing.
    ASSERT_TRUE(user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), "mine");
}

TEST_F(EpisodeDownloadTest, WithoutAFolderTheDownloadFailsUnsent) {
    awaitSync(settings->setValue(PreferenceKeys::downloadsCustomDir, QString()));
    // Takes away the platform's downloads directory, so that there is no folder left to fall back
    // on.
    const auto noDownloads = std::make_shared<NoDownloadsDir>();
    ServiceRegistry::instance().registerInstance<StandardDirs>(noDownloads);
    // The server would answer, so a request count of zero proves that the download stopped before
    // the network.
    server.on("GET", u"/ep.mp3"_s, LoopbackResponse::bytes("abc", "audio/mpeg"));
    const Audio audio = episode(u"/ep.mp3"_s);

    // The service throws, while the episode's manager below turns the same failure into a failed
    // status.
    EXPECT_THROW(awaitSync(service->download({}, {}, audio.podcastDownloadId(), *audio.url())),
                 DownloadException);
    auto episodeWatch = scope->watch(podcastEpisodeDownloadManagerProvider(audio));
    awaitSync(episodeWatch->startDownload());
    EXPECT_EQ(episodeWatch.state().valueOrNull()->status, DownloadStatus::failed);
    EXPECT_EQ(server.requestCount(), 0);
    // Failing must not create the folder either.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(index->rows.isEmpty());
}

TEST_F(EpisodeDownloadTest, CancellingOrLeavingTheEpisodeStopsTheDownloadAndDeletesThePartFile) {
    // An endless, slow body: the download can only end by being stopped.
    const auto slow = LoopbackResponse::streamed(
        [](qint64) -> std::optional<QByteArray> { return QByteArray(16 * 1024, 'x'); }, 20ms,
        "audio/mpeg");
    server.on("GET", u"/slow.mp3"_s, slow);
    // The two URLs differ only in the query: one route serves both, yet they are separate episodes
    // with downloads of their own.
    const Audio cancelled = episode(u"/slow.mp3?a"_s, u"Cancelled"_s);
    const Audio left = episode(u"/slow.mp3?b"_s, u"Left"_s);
    // One earlier download in the recent list, which a cancel keeps.
    server.on("GET", u"/done.mp3"_s, LoopbackResponse::bytes("abc", "audio/mpeg"));
    const Audio done = episode(u"/done.mp3"_s, u"Done"_s);
    {
        // The inner block drops this watch once the download is complete, which must leave file
        // and record in place.
        auto w = scope->watch(podcastEpisodeDownloadManagerProvider(done));
        awaitSync(w->startDownload());
    }
    const QStringList before = folderEntries();

    auto first = scope->watch(podcastEpisodeDownloadManagerProvider(cancelled));
    // Held in an optional so that the watch can be dropped in the middle of the test.
    auto second = std::make_optional(scope->watch(podcastEpisodeDownloadManagerProvider(left)));
    // Started without waiting: awaiting a download that cannot end would block the test for good.
    auto firstRun = startFuture(first->toggleDownload());
    auto secondRun = startFuture((*second)->startDownload());
    // One more file for each of the two running downloads.
    ASSERT_TRUE(waitUntil([&] { return folderEntries().size() == before.size() + 2; }));
    ASSERT_TRUE(waitUntil([&] { return downloads().valueOrNull()->activeDownloads.size() == 2; }));
    EXPECT_TRUE(first->isRunning());
    // Every file in the folder was in the manifest before it was created.
    for (const QString& name : folderEntries())
        EXPECT_TRUE(service->manifest().contains(QDir(folder).filePath(name)))
            << name.toStdString();
    // Two paths for each running download, although each has only one file in the folder so far.
    EXPECT_EQ(service->runningPaths().size(), 4);

    // A second toggle cancels; dropping the last watch of the other one does too.
    awaitSync(first->toggleDownload());
    // Dropping a watch gives nothing to await, so the wait below polls until both runs have ended
    // and no download is active.
    second.reset();
    ASSERT_TRUE(waitUntil([&] {
        return firstRun.isCompleted() && secondRun.isCompleted() &&
               downloads().valueOrNull()->activeDownloads.isEmpty();
    }));
    EXPECT_EQ(first.state().valueOrNull()->status, DownloadStatus::cancelled);
    EXPECT_EQ(folderEntries(), before);
    EXPECT_EQ(index->rows.size(), 1);
    // The one entry left belongs to the earlier, completed download.
    EXPECT_EQ(service->manifest().entries().size(), 1);
    EXPECT_TRUE(service->runningPaths().isEmpty());
    const auto& state = *downloads().valueOrNull();
    EXPECT_EQ(state.recentDownloads, QList<Audio>{done});
    EXPECT_EQ(state.lastEvent->status, DownloadStatus::cancelled);
    // The last event is that of the episode whose watch was dropped, as it was stopped after the
    // other.
    EXPECT_EQ(DownloadManager::toastText(*state.lastEvent), u"Download cancelled: Left"_s);
}

// A feed's URLs are outside input: none of them may name a file outside the downloads folder
// or an extension that is not a plain one, and only http and https are fetched.
TEST_F(EpisodeDownloadTest, HostileUrlsStayInsideTheFolder) {
    // Answers whatever path arrives, so an odd URL cannot fail merely for want of a route.
    server.setFallback(
        [](const LoopbackRequest&) { return LoopbackResponse::bytes("x", "audio/mpeg"); });
    struct Case {
        QString url;        // a path on the server, or a whole URL
        QString extension;  // of the saved file; none when refused
        bool sent;
    };
    // An extension is kept only if it is short and plain: "/..%2F..%2Fevil.sh" gives .sh, while
    // "/ep.mp3;rm%20-rf" gives none. It comes from the path alone, so "/ep.m4a?name=../../x.sh"
    // gives .m4a. The last three rows have schemes that are refused.
    const std::vector<Case> cases = {
        {u"/..%2F..%2Fevil.sh"_s, u".sh"_s, true},
        {u"/%2E%2E"_s, QString(), true},
        {u"/a/..%5C..%5Cb.mp3"_s, u".mp3"_s, true},
        {u"/ep.mp3%00.exe%2F"_s, QString(), true},
        {u"/ep.mp3;rm%20-rf"_s, QString(), true},
        {u"/ep.verylongext"_s, QString(), true},
        {u"/ep.m4a?name=../../x.sh"_s, u".m4a"_s, true},
        {u"/ep.%0Amp3"_s, QString(), true},
        {u"file:///etc/passwd"_s, QString(), false},
        {u"ftp://127.0.0.1/ep.mp3"_s, QString(), false},
        {u"javascript:alert(1)"_s, QString(), false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const bool whole = !c.url.startsWith(u'/');
        // Fully encoded, so escapes such as %2F are sent as written and not decoded on the way.
        const QString url = whole ? c.url : server.url(c.url).toString(QUrl::FullyEncoded);
        const Audio audio(AudioData{.url = url,
                                    .audioType = AudioType::podcast,
                                    .title = u"Case %1"_s.arg(++n),
                                    .feedUrl = u"https://h.test/feed"_s});
        // Counted anew for each case, as the server's total runs on through the loop.
        const int requestsBefore = server.requestCount();
        auto w = scope->watch(podcastEpisodeDownloadManagerProvider(audio));
        awaitSync(w->startDownload());
        ASSERT_TRUE(settled(*w));
        EXPECT_EQ(server.requestCount() - requestsBefore, c.sent ? 1 : 0);
        const PodcastDownload& result = *w.state().valueOrNull();
        // A refused URL fails without a request and has no file to look at.
        if (!c.sent) {
            EXPECT_EQ(result.status, DownloadStatus::failed);
            continue;
        }
        ASSERT_EQ(result.status, DownloadStatus::completed);
        const QFileInfo file(*result.filePath);
        // The file must lie directly in the folder, not in a subfolder. The folder's canonical
        // path is used because the temporary directory may be reached through a link.
        EXPECT_EQ(file.absolutePath(), QFileInfo(folder).canonicalFilePath());
        EXPECT_EQ(file.fileName(), audio.podcastDownloadId());
        // QFileInfo::suffix() leaves out the dot, so it is put back before comparing; a name
        // without suffix stays empty.
        EXPECT_EQ(file.suffix().isEmpty() ? QString() : u"."_s + file.suffix(),
                  c.extension.isEmpty() ? QString() : c.extension);
    }
    // Nothing was written beside the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{u"downloads"_s, u"preferences.json"_s}));
}

}  // namespace
