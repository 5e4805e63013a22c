// Kills a child process that writes in a loop at random moments, then checks that what it
// wrote is whole: the database opens and passes its integrity check, every change is there
// entirely or not at all, and nothing the child was told is stored has gone.
//
// The child is this executable again, running only CrashChild with the kind of write and the
// data folder in its environment. After each write completes it appends the write's number to
// "acks" in the folder, so the parent knows what must have survived.

#include "common/data/audio.h"
#include "common/data/preference_keys.h"
#include "common/persistence/database.h"
#include "common/persistence/sql_connection.h"
#include "external_path/service/external_path_service.h"
#include "l10n/localization_scope.h"
#include "local_audio/data/playlist_name_exception.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "platform/async.h"
#include "player/persistence/database_player_dao.h"
#include "player/service/player_state_store.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/loopback_http_server.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int crashTitlesPerBatch = 20;
constexpr int crashListLength = 200;

DatabaseConfig crashDbConfig(const QString& dir) {
    DatabaseConfig config;
    config.supportDir = dir;
    config.documentsDir = dir + u"/documents"_s;
    return config;
}

QString crashAcksPath(const QString& dir) {
    return dir + u"/acks"_s;
}

// The number of the last acknowledged write, or -1.
int crashLastAck(const QString& dir) {
    QFile f(crashAcksPath(dir));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    int last = -1;
    for (const QByteArray& line : lines) {
        bool ok = false;
        const int n = line.toInt(&ok);
        if (ok) last = n;
    }
    return last;
}

void crashAck(const QString& dir, int n) {
    QFile f(crashAcksPath(dir));
    if (!f.open(QIODevice::Append)) std::abort();
    // One write() of the whole line: the kill leaves it whole or absent.
    f.write(QByteArray::number(n) + '\n');
    f.close();
}

QList<Audio> crashBatch(int n) {
    QList<Audio> audios;
    for (int j = 0; j < crashTitlesPerBatch; ++j) {
        AudioData d;
        d.path = u"/music/%1/%2.mp3"_s.arg(n).arg(j);
        d.title = u"T%1"_s.arg(j);
        d.artist = u"Artist"_s;
        d.albumArtist = u"Artist"_s;
        d.album = u"Album %1"_s.arg(n);
        d.durationMs = 1000.0;
        audios.append(Audio(std::move(d)));
    }
    return audios;
}

// --- The child -----------------------------------------------------------------------------

[[noreturn]] void crashRunLibrary(const QString& dir) {
    auto db = std::make_shared<Database>(crashDbConfig(dir));
    LibraryImportDao importer(db);
    LibraryCollectionsDao collections(db);
    for (int n = crashLastAck(dir) + 1;; ++n) {
        // An import of a batch of titles, then a playlist of all of them.
        const QList<Audio> batch = crashBatch(n);
        awaitSync(importer.persistAudios(batch));
        PlaylistChange change{
            .id = u"p%1"_s.arg(n), .audios = batch, .action = PlaylistAction::create};
        try {
            awaitSync(collections.applyPlaylistChange(std::move(change)));
        } catch (const PlaylistNameException& e) {
            // The last child was killed after this write was committed and before it was
            // acknowledged: the write stands, and is acknowledged now.
            if (e.reason() != PlaylistNameException::Reason::exists) throw;
        }
        crashAck(dir, n);
    }
}

[[noreturn]] void crashRunSettings(const QString& dir) {
    auto store = awaitSync(PreferencesStore::load(dir + u"/preferences.json"_s));
    for (int n = crashLastAck(dir) + 1;; ++n) {
        const QStringList list(crashListLength, QString::number(n));
        if (!awaitSync(store->set(u"list"_s, list))) std::abort();
        if (!awaitSync(store->set(u"count"_s, qint64(n)))) std::abort();
        crashAck(dir, n);
    }
}

Audio crashPlayerAudio(int n) {
    AudioData d;
    d.path = u"/music/%1.mp3"_s.arg(n);
    d.title = u"T%1"_s.arg(n);
    return Audio(std::move(d));
}

[[noreturn]] void crashRunPlayerState(const QString& dir) {
    auto db = std::make_shared<Database>(crashDbConfig(dir));
    PlayerStateStore store(std::make_shared<DatabasePlayerDao>(db));
    for (int n = crashLastAck(dir) + 1;; ++n) {
        // The title, its position and the volume all name the same write.
        SavedPlayerState state{.audio = crashPlayerAudio(n),
                               .position = std::chrono::seconds(n),
                               .duration = std::chrono::seconds(n + 1),
                               .volume = double(n % 100),
                               .rate = 1.0};
        awaitSync(store.saveState(std::move(state)));
        crashAck(dir, n);
    }
}

constexpr qint64 crashEpisodeSize = 256 * 1024;

QByteArray crashEpisodeBody(int n) {
    QByteArray body(crashEpisodeSize, Qt::Uninitialized);
    for (qint64 i = 0; i < body.size(); ++i) body[i] = char((i * 7 + n) % 251);
    return body;
}

[[noreturn]] void crashRunDownload(const QString& dir, const QString& serverUrl) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    auto store = awaitSync(PreferencesStore::load(dir + u"/preferences.json"_s));
    auto settings =
        awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
    awaitSync(settings->setValue(PreferenceKeys::downloadsCustomDir, dir + u"/downloads"_s));
    DownloadService service(std::make_shared<ExternalPathService>(), settings,
                            std::make_shared<QNetworkAccessManager>(), nullptr,
                            [] { return std::shared_ptr<DownloadIndex>(); });
    for (int n = crashLastAck(dir) + 1;; ++n) {
        const auto path = awaitSync(service.download(
            DownloadCancelToken(), nullptr, u"ep%1.mp3"_s.arg(n), serverUrl + u"/ep/%1"_s.arg(n)));
        if (!path) std::abort();
        crashAck(dir, n);
    }
}

TEST(CrashChild, WritesUntilKilled) {
    const QString kind = qEnvironmentVariable("TAVELUNE_CRASH_KIND");
    const QString dir = qEnvironmentVariable("TAVELUNE_CRASH_DIR");
    if (kind.isEmpty() || dir.isEmpty()) GTEST_SKIP() << "run by the crash tests only";
    if (kind == u"library"_s) crashRunLibrary(dir);
    if (kind == u"settings"_s) crashRunSettings(dir);
    if (kind == u"player_state"_s) crashRunPlayerState(dir);
    if (kind == u"download"_s) crashRunDownload(dir, qEnvironmentVariable("TAVELUNE_CRASH_SERVER"));
    FAIL() << "unknown kind " << kind.toStdString();
}

// --- The parent ----------------------------------------------------------------------------

// Starts the child on the folder and kills it at a random moment: sometimes while it opens
// its files, mostly among its writes.
void crashKillChildOnce(const QString& kind, const QString& dir, const QString& serverUrl,
                        QRandomGenerator& random, bool waitForAWrite) {
    QProcess child;
    QProcessEnvironment env = TestEnvironment::forChildRun();
    env.insert(u"TAVELUNE_CRASH_KIND"_s, kind);
    env.insert(u"TAVELUNE_CRASH_DIR"_s, dir);
    env.insert(u"TAVELUNE_CRASH_SERVER"_s, serverUrl);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=CrashChild.*"_s});
    ASSERT_TRUE(child.waitForStarted(5000));
    const int before = crashLastAck(dir);
    if (waitForAWrite || random.bounded(4) != 0) {
        // Wait for the first write of this run so the kill lands among the writes; the guard
        // is for a child that hangs, not for a slow start on a loaded machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Waiting on the process, not sleeping: a child that ended is seen at once.
        while (crashLastAck(dir) == before && child.state() == QProcess::Running &&
               std::chrono::steady_clock::now() < deadline) {
            child.waitForFinished(2);
        }
    }
    // Not a wait for anything: a random moment, so the kill lands anywhere in the writes.
    child.waitForFinished(int(random.bounded(150)));
    ASSERT_EQ(child.state(), QProcess::Running) << "the child ended before the kill";
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));
}

void crashCheckLibrary(const QString& dir, int run) {
    const int acked = crashLastAck(dir);
    auto db = std::make_shared<Database>(crashDbConfig(dir));
    QStringList problems = awaitSync(db->run([acked](SqlConnection& c) {
        QStringList found;
        const auto integrity = c.queryValue(u"PRAGMA integrity_check"_s);
        if (!integrity || std::get<QString>(*integrity) != u"ok"_s)
            found << u"integrity check failed"_s;
        // Each album of a batch holds all its titles or none; each playlist all its entries.
        // Grouped on the child tables: they have no index on the parent's id.
        c.query(u"SELECT album, COUNT(*) FROM track_table GROUP BY album HAVING COUNT(*) != ?"_s,
                {qint64(crashTitlesPerBatch)}, [&](SqlStatement& r) {
                    found << u"album %1 holds %2 titles"_s.arg(r.integer(0)).arg(r.integer(1));
                });
        c.query(
            u"SELECT playlist, COUNT(*) FROM playlist_track_table GROUP BY playlist HAVING COUNT(*) != ?"_s,
            {qint64(crashTitlesPerBatch)}, [&](SqlStatement& r) {
                found << u"playlist %1 holds %2 entries"_s.arg(r.integer(0)).arg(r.integer(1));
            });
        const auto empty = c.queryValue(
            u"SELECT (SELECT COUNT(*) FROM album_table WHERE id NOT IN (SELECT album FROM "
            u"track_table)) + "
            "(SELECT COUNT(*) FROM playlist_table WHERE id NOT IN (SELECT playlist FROM playlist_track_table))"_s);
        if (std::get<qint64>(*empty) != 0) found << u"an album or playlist without its titles"_s;
        // Nothing acknowledged is lost, and at most the one write under way is there beyond.
        const auto kept = c.queryValue(
            u"SELECT COUNT(DISTINCT name) FROM playlist_table WHERE CAST(substr(name, 2) AS INTEGER) <= ?"_s,
            {qint64(acked)});
        if (std::get<qint64>(*kept) != acked + 1) found << u"an acknowledged playlist is missing"_s;
        const auto count = c.queryValue(u"SELECT COUNT(*) FROM playlist_table"_s);
        if (std::get<qint64>(*count) > acked + 2) found << u"more playlists than writes"_s;
        return found;
    }));
    EXPECT_TRUE(problems.isEmpty())
        << "after kill " << run << ": " << problems.join(u"; "_s).toStdString();
}

void crashCheckSettings(const QString& dir, int run) {
    const int acked = crashLastAck(dir);
    const QString path = dir + u"/preferences.json"_s;
    auto store = awaitSync(PreferencesStore::load(path));
    EXPECT_TRUE(QDir(dir).entryList({u"preferences.json.corrupt*"_s}).isEmpty())
        << "after kill " << run << ": the file was cut";
    const auto list = store->get(u"list"_s);
    if (acked < 0 && !list) return;
    ASSERT_TRUE(list) << "after kill " << run << ": the list is gone";
    const QStringList values = list->toStringList();
    ASSERT_EQ(values.size(), crashListLength) << "after kill " << run;
    EXPECT_EQ(values.count(values.first()), crashListLength)
        << "after kill " << run << ": the list is mixed";
    const int stored = values.first().toInt();
    EXPECT_GE(stored, acked) << "after kill " << run << ": an acknowledged write is lost";
    EXPECT_LE(stored, acked + 1) << "after kill " << run;
}

void crashCheckPlayerState(const QString& dir, int run) {
    const int acked = crashLastAck(dir);
    auto db = std::make_shared<Database>(crashDbConfig(dir));
    const auto integrity = awaitSync(
        db->run([](SqlConnection& c) { return c.queryValue(u"PRAGMA integrity_check"_s); }));
    EXPECT_TRUE(integrity && std::get<QString>(*integrity) == u"ok"_s) << "after kill " << run;
    PlayerStateStore store(std::make_shared<DatabasePlayerDao>(db));
    const SavedPlayerState state = awaitSync(store.loadState());
    if (acked < 0 && !state.audio) return;
    ASSERT_TRUE(state.audio && state.position && state.duration && state.volume)
        << "after kill " << run;
    const int n = int(std::chrono::duration_cast<std::chrono::seconds>(*state.position).count());
    EXPECT_EQ(state.audio->path(), crashPlayerAudio(n).path()) << "after kill " << run;
    EXPECT_EQ(*state.duration, std::chrono::seconds(n + 1)) << "after kill " << run;
    EXPECT_EQ(*state.volume, double(n % 100)) << "after kill " << run;
    EXPECT_GE(n, acked) << "after kill " << run << ": an acknowledged write is lost";
    EXPECT_LE(n, acked + 1) << "after kill " << run;
}

// A finished name always holds the whole episode; a cut transfer stays a ".part" file.
void crashCheckDownload(const QString& dir, int run) {
    const int acked = crashLastAck(dir);
    const QDir downloads(dir + u"/downloads"_s);
    for (const QString& name : downloads.entryList(QDir::Files)) {
        if (name.endsWith(u".part"_s)) continue;
        ASSERT_TRUE(name.startsWith(u"ep"_s) && name.endsWith(u".mp3"_s)) << name.toStdString();
        const int n = name.mid(2, name.size() - 6).toInt();
        QFile f(downloads.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll() == crashEpisodeBody(n))
            << "after kill " << run << ": " << name.toStdString()
            << " stands as complete but is not";
    }
    for (int n = 0; n <= acked; ++n)
        EXPECT_TRUE(downloads.exists(u"ep%1.mp3"_s.arg(n)))
            << "after kill " << run << ": ep" << n << " is lost";
}

struct CrashKind {
    const char* name;
    void (*check)(const QString& dir, int run);
};

void PrintTo(const CrashKind& kind, std::ostream* os) {
    *os << kind.name;
}

class CrashTest : public ::testing::TestWithParam<CrashKind> {};

TEST_P(CrashTest, EveryKillLeavesTheOldOrTheNewStateAndLosesNoAcknowledgedWrite) {
    const quint32 seed = qEnvironmentVariableIsSet("TAVELUNE_CRASH_SEED")
                             ? qEnvironmentVariable("TAVELUNE_CRASH_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    std::printf("crash test %s: seed %u (set TAVELUNE_CRASH_SEED to repeat)\n", GetParam().name,
                seed);
    std::fflush(stdout);
    QRandomGenerator random(seed);
    QTemporaryDir tmp;
    // The episodes come slowly enough for kills to land inside a transfer.
    LoopbackHttpServer server;
    server.setFallback([](const LoopbackRequest& request) {
        LoopbackResponse response;
        response.body = crashEpisodeBody(request.path().section(u'/', -1).toInt());
        response.pieceSize = 16 * 1024;
        response.pieceInterval = std::chrono::milliseconds(4);
        return response;
    });
    // Bounded by a count of kills (each costs a start of the child; TAVELUNE_CRASH_KILLS for
    // more), and by time only as a guard: an overloaded machine starts the child in seconds,
    // so the guard leaves room for the few kills the test needs even there.
    const int kills = qEnvironmentVariableIsSet("TAVELUNE_CRASH_KILLS")
                          ? qEnvironmentVariableIntValue("TAVELUNE_CRASH_KILLS")
                          : 16;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    int run = 0;
    for (; run < kills && std::chrono::steady_clock::now() < deadline; ++run) {
        // The first kill always lands among the writes, so some write is acknowledged.
        crashKillChildOnce(QString::fromLatin1(GetParam().name), tmp.path(),
                           server.baseUrl().toString(), random, run == 0);
        if (HasFatalFailure()) return;
        GetParam().check(tmp.path(), run);
    }
    std::printf("crash test %s: %d kills\n", GetParam().name, run);
    EXPECT_GE(run, 5) << "too few kills in the time";
    EXPECT_GT(crashLastAck(tmp.path()), 0) << "the child never completed a write";
}

INSTANTIATE_TEST_SUITE_P(Writes, CrashTest,
                         ::testing::Values(CrashKind{"library", crashCheckLibrary},
                                           CrashKind{"settings", crashCheckSettings},
                                           CrashKind{"player_state", crashCheckPlayerState},
                                           CrashKind{"download", crashCheckDownload}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
