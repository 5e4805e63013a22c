// An episode download of 200 MiB from a loopback server: the rate and how far the process's
// resident memory rises above where it started. The body streams to disk, so the rise stays
// flat whatever the size.
#include "common/data/preference_keys.h"
#include "external_path/service/external_path_service.h"
#include "platform/async.h"
#include "podcasts/service/download_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_size.h"
#include "support/loopback_body_server.h"
#include "support/run_benchmarks.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Multiplying by a qint64 keeps the byte count in 64 bits. The same value sizes the served body
// and checks the finished file.
const qint64 kBodyBytes = benchSize(200) * qint64(1024 * 1024);

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS").
long statusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Matching the key with its colon at the start of the line rules out longer names. The number
    // parser skips the padding and stops at the unit, so "VmRSS:   51200 kB" gives 51200.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    // An unreadable file or a missing key counts as zero.
    return 0;
}

// Starts counting the peak resident size afresh.
void resetPeak() {
    // On Linux, writing 5 here sets VmHWM back to the current resident size. The temporary stream
    // closes, and so flushes, before the function returns.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_Download200MiB(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
    auto settings =
        awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
    awaitSync(settings->setValue(PreferenceKeys::downloadsCustomDir, dir.filePath(u"downloads"_s)));
    DownloadService service(std::make_shared<ExternalPathService>(), settings,
                            std::make_shared<QNetworkAccessManager>(), nullptr,
                            [] { return std::shared_ptr<DownloadIndex>(); });
    const QByteArray piece(256 * 1024, 'a');
    // Every byte of the body is the same, so the offset is ignored. One shared piece of 256 KiB
    // serves the whole body, which keeps the server's own memory out of the rise.
    LoopbackBodyServer server("audio/mpeg", kBodyBytes,
                              [piece](qint64, qint64 maxBytes) { return piece.left(maxBytes); });
    long rise = 0;
    for (auto _ : state) {
        // The baseline is read before the reset and the peak after the download. A baseline of
        // 51200 KiB and a peak of 53248 KiB give a rise of 2048 KiB, reported as 2 MiB.
        const long before = statusKiB("VmRSS");
        resetPeak();
        const auto path =
            awaitSync(service.download({}, {}, u"episode.mp3"_s, server.url(u"/episode.mp3"_s)));
        rise = std::max(rise, statusKiB("VmHWM") - before);
        if (!path || QFileInfo(*path).size() != kBodyBytes)
            state.SkipWithError("incomplete download");
        // Each round starts without the file of the round before.
        if (path) QFile::remove(*path);
    }
    state.SetBytesProcessed(state.iterations() * kBodyBytes);
    state.counters["peak_rss_rise_MiB"] = double(rise) / 1024.0;
}
BENCHMARK(BM_Download200MiB)->Unit(benchmark::kMillisecond)->Iterations(benchSmokeRun() ? 1 : 3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
