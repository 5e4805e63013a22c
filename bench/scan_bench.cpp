// The library scan of a real folder against the practical limit, a bare TagLib loop over the
// same files on all cores (bare_taglib_scan, a program that links TagLib alone), in one run:
// rounds with the order rotating, each measurement in a fresh process so that its peak
// memory (VmHWM) is its own. The files are read once before the rounds (warm cache).
//
//   build/release/bench/scan_bench [FOLDER] [--rounds N] [--e2e PATH/TO/tavelune]
//
// FOLDER: the argument, else $TAVELUNE_SCAN_FOLDER. The figures are meant for a folder made
// by the shared library generator at 20,000 files (MP3, FLAC, Ogg Vorbis and M4A, some with
// embedded covers), from the repository's root:
//   ../shared/tools/genlib.sh /tmp/lib20k 20000
//
// scan: our scan as a rescan runs it (listing, tags on all cores, import into a fresh
//       database in a temporary folder), timed in-process from the listing to the commit.
// bare: bare_taglib_scan, timed in-process from its listing to its last file.
// With --e2e, two more per round:
// app:      the real program (give a release build) with a fresh home whose preferences name
//           the folder, timed from process start until the track table holds every title
//           (polled in its database); it is then stopped.
// bare-e2e: bare_taglib_scan timed from process start to exit.
// Then the medians and their ratios. Run it pinned for repeatable figures, e.g. under
// `taskset -c 0,1` ("all cores" are then the two).
#include "common/persistence/database.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/service/local_audio_scanner.h"
#include "platform/async.h"
#include "platform/memory_tuning.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

long statusKib(const char* field, const QString& status = u"/proc/self/status"_s) {
    QFile f(status);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key(field);
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}

long peakKib(const QString& status = u"/proc/self/status"_s) {
    return statusKib("VmHWM:", status);
}

double cpuMs(const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The child that measures our scan and import; prints one key=value line.
int childScan(const QString& folder) {
    // As the program does at start; SCAN_BENCH_DEFAULT_MALLOC=1 shows the scan without it.
    if (qEnvironmentVariableIntValue("SCAN_BENCH_DEFAULT_MALLOC") == 0) MemoryTuning::apply();
    QTemporaryDir dir;
    DatabaseConfig config;
    config.supportDir = dir.path();
    auto db = std::make_shared<Database>(config);
    LibraryImportDao dao(db);
    (void)awaitSync(dao.getTrackCount());  // the database open and migrated, as in the program
    const long baseKib = peakKib();

    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer timer;
    timer.start();
    LocalAudioScanResult scan = LocalAudioScanner().readAudiosFromDirectory(folder);
    const double scanMs = timer.nsecsElapsed() / 1e6;
    awaitSync(dao.replaceLibrary(std::move(scan.audios)));
    const double ms = timer.nsecsElapsed() / 1e6;
    getrusage(RUSAGE_SELF, &after);
    const int stored = awaitSync(dao.getTrackCount());
    const int files = scan.filesCount;
    const qsizetype failed = scan.failedImports.size();
    scan = {};
    const long rssKib = statusKib("VmRSS:");
    MemoryTuning::releaseFreeMemory();
    const long trimmedKib = statusKib("VmRSS:");
    std::printf(
        "files=%d ms=%.1f cpu_ms=%.1f minflt=%ld hwm_kib=%ld scan_ms=%.1f import_ms=%.1f "
        "base_kib=%ld stored=%d failed=%lld rss_after_kib=%ld rss_trimmed_kib=%ld\n",
        files, ms, cpuMs(after) - cpuMs(before), after.ru_minflt - before.ru_minflt, peakKib(),
        scanMs, ms - scanMs, baseKib, stored, static_cast<long long>(failed), rssKib, trimmedKib);
    return 0;
}

using Fields = std::map<QString, double>;

Fields parse(const QByteArray& line) {
    Fields f;
    static const QRegularExpression pair(u"(\\w+)=(-?[0-9.]+)"_s);
    for (auto it = pair.globalMatch(QString::fromUtf8(line)); it.hasNext();) {
        const auto m = it.next();
        f[m.captured(1)] = m.captured(2).toDouble();
    }
    return f;
}

Fields runChild(const QString& program, const QStringList& args, double* wallMs = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    if (!p.waitForFinished(600'000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    if (wallMs) *wallMs = timer.nsecsElapsed() / 1e6;
    return parse(p.readAllStandardOutput());
}

int trackCount(const QString& dbPath) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM track_table", -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

// The real program from process start until its track table holds `expected` titles.
Fields runApp(const QString& program, const QString& folder, int expected) {
    QTemporaryDir home;
    const QString config = home.filePath(u"config"_s), data = home.filePath(u"data"_s),
                  runtime = home.filePath(u"run"_s);
    QDir().mkpath(config + u"/tavelune"_s);
    QDir().mkpath(data);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile prefs(config + u"/tavelune/preferences.json"_s);
    prefs.open(QIODevice::WriteOnly);
    prefs.write(QJsonDocument(QJsonObject{{u"directory"_s, folder},
                                          {u"selectedPageId"_s, u"localAudio"_s},
                                          {u"localAudioIndex"_s, 0}})
                    .toJson());
    prefs.close();
    const QString dbPath = data + u"/tavelune/org.brimwell.Tavelune.sqlite"_s;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, config);
    env.insert(u"XDG_DATA_HOME"_s, data);
    env.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    if (!env.contains(u"DISPLAY"_s) && !env.contains(u"WAYLAND_DISPLAY"_s))
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    if (!p.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        std::exit(1);
    }
    Fields f;
    for (;;) {
        QThread::msleep(5);
        if (p.state() != QProcess::Running) {
            std::fprintf(stderr, "%s ended before the scan was stored\n", qPrintable(program));
            std::exit(1);
        }
        if (timer.elapsed() > 300'000) {
            std::fprintf(stderr, "%s did not store %d titles in 300 s\n", qPrintable(program),
                         expected);
            p.kill();
            p.waitForFinished();
            std::exit(1);
        }
        if (QFileInfo::exists(dbPath) && trackCount(dbPath) >= expected) break;
    }
    f[u"ms"_s] = timer.nsecsElapsed() / 1e6;
    f[u"hwm_kib"_s] = double(peakKib(u"/proc/%1/status"_s.arg(p.processId())));
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(10'000)) {
        p.kill();
        p.waitForFinished();
    }
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: scan_bench [FOLDER] [--rounds N] [--e2e PATH/TO/tavelune]\n"
        "FOLDER defaults to $TAVELUNE_SCAN_FOLDER. Make one with the shared generator, from the\n"
        "repository's root:  ../shared/tools/genlib.sh /tmp/lib20k 20000\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"--child-scan"_s) return childScan(args[1]);

    int rounds = 5;
    QString e2e;
    QString folder = qEnvironmentVariable("TAVELUNE_SCAN_FOLDER");
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--rounds"_s && i + 1 < args.size())
            rounds = args[++i].toInt();
        else if (args[i] == u"--e2e"_s && i + 1 < args.size())
            e2e = QFileInfo(args[++i]).absoluteFilePath();
        else if (!args[i].startsWith(u"--"_s))
            folder = args[i];
        else
            return usage();
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || rounds < 1) return usage();
    folder = QFileInfo(folder).absoluteFilePath();

    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + u"/bare_taglib_scan"_s;
    // Warms the page cache and finds how many titles a scan stores.
    runChild(bare, {folder});
    const Fields first = runChild(self, {u"--child-scan"_s, folder});
    const int expected = int(first.at(u"stored"_s));
    std::printf("folder %s: %d playable files, %d titles stored, %d failed imports\n",
                qPrintable(folder), int(first.at(u"files"_s)), expected,
                int(first.at(u"failed"_s)));

    QStringList tools = {u"scan"_s, u"bare"_s};
    if (!e2e.isEmpty()) tools << u"app"_s << u"bare-e2e"_s;
    std::map<QString, std::vector<Fields>> results;
    for (int r = 0; r < rounds; ++r) {
        QStringList order = tools;
        std::rotate(order.begin(), order.begin() + (r % order.size()), order.end());
        std::printf("round %d:", r + 1);
        for (const QString& tool : order) {
            Fields f;
            if (tool == u"scan"_s) {
                f = runChild(self, {u"--child-scan"_s, folder});
            } else if (tool == u"bare"_s) {
                f = runChild(bare, {folder});
            } else if (tool == u"app"_s) {
                f = runApp(e2e, folder, expected);
            } else {
                double wall = 0;
                f = runChild(bare, {folder}, &wall);
                f[u"ms"_s] = wall;
            }
            results[tool].push_back(f);
            std::printf("  %s %.0f ms", qPrintable(tool), f[u"ms"_s]);
        }
        std::printf("\n");
        std::fflush(stdout);
    }

    auto med = [&](const QString& tool, const QString& key) {
        std::vector<double> v;
        for (const Fields& f : results[tool]) {
            if (auto it = f.find(key); it != f.end()) v.push_back(it->second);
        }
        return median(v);
    };
    std::printf("\nmedians of %d rounds (%d threads):\n", rounds,
                int(med(u"bare"_s, u"threads"_s)));
    for (const QString& tool : {u"scan"_s, u"bare"_s}) {
        std::printf("  %-8s %8.1f ms  cpu %8.1f ms  minor faults %7.0f  peak %6.1f MiB",
                    qPrintable(tool), med(tool, u"ms"_s), med(tool, u"cpu_ms"_s),
                    med(tool, u"minflt"_s), med(tool, u"hwm_kib"_s) / 1024);
        if (tool == u"scan"_s)
            std::printf("  (tags %.1f ms, import %.1f ms; %.1f MiB before the scan)",
                        med(tool, u"scan_ms"_s), med(tool, u"import_ms"_s),
                        med(tool, u"base_kib"_s) / 1024);
        std::printf("\n");
    }
    std::printf("  in-process ratio scan/bare: %.2f\n",
                med(u"scan"_s, u"ms"_s) / med(u"bare"_s, u"ms"_s));
    if (!e2e.isEmpty()) {
        std::printf("  app      %8.1f ms  process start to every title stored, peak %.1f MiB\n",
                    med(u"app"_s, u"ms"_s), med(u"app"_s, u"hwm_kib"_s) / 1024);
        std::printf("  bare-e2e %8.1f ms  process start to exit\n", med(u"bare-e2e"_s, u"ms"_s));
        std::printf("  end-to-end ratio app/bare: %.2f\n",
                    med(u"app"_s, u"ms"_s) / med(u"bare-e2e"_s, u"ms"_s));
    }
    return 0;
}
