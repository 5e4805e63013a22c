// Loading a large M3U against reading the tags of the same files alone: loading should cost
// little more than its tag reading.
//
//   build/release/bench/m3u_load_bench [FOLDER] [benchmark flags]
//
// FOLDER: the argument, else $TAVELUNE_M3U_FOLDER. Its first 10,000 playable files (in path
// order) make one M3U in a temporary folder, one absolute path per entry. The figures are meant
// for a folder made by the shared library generator, from the repository's root:
//   ../shared/tools/genlib.sh /tmp/m3u10k 10000
// The files are read once before the benchmarks (warm cache).
//
// load:          PlaylistFiles::load, the step an import runs on a worker per chosen file
//                (read, parse, checks, tags of each entry).
// tags:          Audio::local over the same paths in one thread, as load reads them.
// resolve:       load's checks and tag reading over entries parsed beforehand.
// checks:        the regular-file and playable check Audio::local makes per path, alone.
// parse:         the M3U parse alone, no file system.
// all cores:     the same tag reading spread over all cores, for scale.
#include "common/data/audio.h"
#include "custom_content/service/playlist_files.h"
#include "extensions/media_file_x.h"
#include "platform/memory_tuning.h"
#include "support/run_benchmarks.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype m3uBenchEntries = 10000;

struct M3uBenchInput {
    QStringList paths;
    QString m3uPath;
    QString m3uFolder;
    QByteArray m3uBytes;
};

M3uBenchInput& m3uBenchInput() {
    static M3uBenchInput input;
    return input;
}

QStringList m3uBenchListFiles(const QString& folder) {
    QStringList paths;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (MediaFileX::isPlayable(path)) paths.append(path);
    }
    std::sort(paths.begin(), paths.end());
    if (paths.size() > m3uBenchEntries) paths.resize(m3uBenchEntries);
    return paths;
}

QByteArray m3uBenchPlaylist(const QStringList& paths) {
    QByteArray out = "#EXTM3U\n";
    for (const QString& path : paths) {
        out += "#EXTINF:-1, " + QFileInfo(path).completeBaseName().toUtf8() + '\n';
        out += path.toUtf8() + '\n';
    }
    return out;
}

qint64 m3uBenchWarm(const QStringList& paths) {
    qint64 bytes = 0;
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
    }
    return bytes;
}

void m3uBenchCount(benchmark::State& state, qsizetype read) {
    const auto& input = m3uBenchInput();
    if (read != input.paths.size()) state.SkipWithError("not every entry was read");
    state.counters["files"] = double(read);
    state.counters["files_per_s"] =
        benchmark::Counter(double(read) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_M3uLoad(benchmark::State& state) {
    const auto& input = m3uBenchInput();
    qsizetype read = 0;
    for (auto _ : state) {
        const PlaylistFiles::Loaded loaded = PlaylistFiles::load(input.m3uPath);
        read = loaded.audios.size();
        benchmark::DoNotOptimize(read);
    }
    m3uBenchCount(state, read);
}

void BM_M3uTags(benchmark::State& state) {
    const auto& input = m3uBenchInput();
    qsizetype read = 0;
    for (auto _ : state) {
        QList<Audio> audios;
        audios.reserve(input.paths.size());
        for (const QString& path : input.paths) audios.append(Audio::local(path));
        read = audios.size();
        benchmark::DoNotOptimize(read);
    }
    m3uBenchCount(state, read);
}

void BM_M3uResolve(benchmark::State& state) {
    const auto& input = m3uBenchInput();
    const auto entries = PlaylistFiles::parseM3u(input.m3uBytes, input.m3uFolder);
    qsizetype read = 0;
    for (auto _ : state) {
        const PlaylistFiles::Loaded loaded = PlaylistFiles::resolve(entries);
        read = loaded.audios.size();
        benchmark::DoNotOptimize(read);
    }
    m3uBenchCount(state, read);
}

void BM_M3uChecks(benchmark::State& state) {
    const auto& input = m3uBenchInput();
    qsizetype read = 0;
    for (auto _ : state) {
        read = 0;
        for (const QString& path : input.paths)
            if (QFileInfo(path).isFile() && MediaFileX::isPlayable(path)) ++read;
        benchmark::DoNotOptimize(read);
    }
    m3uBenchCount(state, read);
}
BENCHMARK(BM_M3uChecks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_M3uParse(benchmark::State& state) {
    const auto& input = m3uBenchInput();
    qsizetype read = 0;
    for (auto _ : state) {
        const auto entries = PlaylistFiles::parseM3u(input.m3uBytes, input.m3uFolder);
        read = entries.size();
        benchmark::DoNotOptimize(read);
    }
    m3uBenchCount(state, read);
}

void BM_M3uTagsAllCores(benchmark::State& state) {
    const auto& input = m3uBenchInput();
    qsizetype read = 0;
    for (auto _ : state) {
        const QList<Audio> audios = QtConcurrent::blockingMapped(
            input.paths, [](const QString& path) { return Audio::local(path); });
        read = audios.size();
        benchmark::DoNotOptimize(read);
    }
    m3uBenchCount(state, read);
}

// The tag runs alternate with the loads so that a drift of the machine hits both.
BENCHMARK(BM_M3uTags)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_M3uLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_M3uResolve)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_M3uParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_M3uTagsAllCores)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

int m3uBenchUsage() {
    std::fprintf(
        stderr,
        "usage: m3u_load_bench [FOLDER] [benchmark flags]\n"
        "FOLDER defaults to $TAVELUNE_M3U_FOLDER. Make one with the shared generator, from the\n"
        "repository's root:  ../shared/tools/genlib.sh /tmp/m3u10k 10000\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // As the program does at start: tag reading is heavy on the allocator.
    MemoryTuning::apply();
    QCoreApplication app(argc, argv);
    // The folder is ours; the rest goes to the benchmark library.
    QString folder = qEnvironmentVariable("TAVELUNE_M3U_FOLDER");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '\0' && argv[i][0] != '-') {
            folder = QString::fromLocal8Bit(argv[i]);
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return m3uBenchUsage();

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    auto& input = m3uBenchInput();
    input.paths = m3uBenchListFiles(folder);
    if (input.paths.size() < m3uBenchEntries)
        std::fprintf(stderr, "note: %lld playable files, fewer than %lld\n",
                     static_cast<long long>(input.paths.size()),
                     static_cast<long long>(m3uBenchEntries));
    if (input.paths.isEmpty()) return m3uBenchUsage();
    input.m3uFolder = dir.path();
    input.m3uPath = dir.filePath(u"bench.m3u"_s);
    input.m3uBytes = m3uBenchPlaylist(input.paths);
    QFile m3u(input.m3uPath);
    if (!m3u.open(QIODevice::WriteOnly) || m3u.write(input.m3uBytes) != input.m3uBytes.size()) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(input.m3uPath));
        return 1;
    }
    m3u.close();
    const qint64 warmed = m3uBenchWarm(input.paths);
    std::fprintf(stderr, "%lld files, %.1f MiB, M3U of %.1f KiB\n",
                 static_cast<long long>(input.paths.size()), double(warmed) / (1024.0 * 1024.0),
                 double(input.m3uBytes.size()) / 1024.0);
    return runBenchmarks(argc, argv);
}
