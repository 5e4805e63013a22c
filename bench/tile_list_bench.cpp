// A title list of 50,000 titles offscreen: the time to show it, the time to scroll it from
// top to bottom a page at a time, and the resident memory it costs next to the memory of the
// titles themselves (the list must add a constant, not a cost per title).
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "l10n/localization_scope.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/bench_size.h"
#include "support/bench_tile_environment.h"
#include "support/run_benchmarks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Derives every field from the index, so each run gets the same titles. Artists repeat after 500
// titles and albums after 4,000, while the path ends in the full index and stays unique: title
// 4,001 gets artist 1, album 1 and track number 1.
QList<Audio> makeTitles(int n) {
    QList<Audio> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        AudioData d;
        d.path = u"/music/Artist %1/Album %2/%3 Title number %4.flac"_s.arg(i % 500)
                     .arg(i % 4000)
                     .arg(i % 20)
                     .arg(i);
        d.title = u"Title number %1"_s.arg(i);
        d.artist = u"Artist %1"_s.arg(i % 500);
        d.album = u"Album %1"_s.arg(i % 4000);
        d.trackNumber = i % 20;
        d.durationMs = 180000.0 + i;
        d.albumDbId = i % 4000;
        list << Audio(d);
    }
    return list;
}

// Takes the second field of statm, the resident page count, times the page size: 25,600 pages of
// 4,096 bytes give 100 MiB. Returns 0 when the file cannot be opened or holds fewer than two
// fields.
double residentMiB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1
               ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

// Builds and shows one list at a fixed size, so the number of visible rows is comparable between
// runs. The environment is handed over by address: callers declare it before the list, so it is
// destroyed after it.
std::unique_ptr<SliverLocalAudioTileList> makeList(StateScope& scope, QList<Audio> titles,
                                                   BenchTileEnvironment& env) {
    SliverLocalAudioTileList::Params p;
    p.audios = std::move(titles);
    p.pageId = u"localAudio"_s;
    p.audioPageType = AudioPageType::allTitlesView;
    p.environment = &env;
    auto list = std::make_unique<SliverLocalAudioTileList>(scope, std::move(p));
    list->resize(1280, 900);
    list->show();
    // Handles the events that showing has queued, so they do not spill into the caller's next
    // step.
    QCoreApplication::processEvents();
    return list;
}

// Resident memory: the titles alone, then the shown list over them. The list's own share
// must be about the same for 5,000 and 50,000 titles.
void BM_ResidentMemory(benchmark::State& state) {
    ServiceRegistry services;
    StateScope scope(services, {});
    BenchTileEnvironment env;
    env.playing = true;
    for (auto _ : state) {
        // The three readings must keep this order, since each share is the difference between two
        // neighbouring readings.
        const double before = residentMiB();
        QList<Audio> titles = makeTitles(int(state.range(0)));
        const double withTitles = residentMiB();
        auto list = makeList(scope, titles, env);
        list->show();
        // repaint() draws at once instead of posting an update, so what drawing allocates is part
        // of the last reading.
        list->repaint();
        list->scrollToBottom();
        list->repaint();
        // Makes the middle title current, index 25,000 of 50,000, and announces it, so the last
        // reading also covers the list's answer to a change of title.
        env.current = titles[titles.size() / 2];
        Q_EMIT env.currentAudioChanged();
        list->repaint();
        const double withList = residentMiB();
        state.counters["rows_painted"] = list->paintedRows();
        state.counters["titles_MiB"] = withTitles - before;
        state.counters["list_MiB"] = withList - withTitles;
        state.counters["rss_MiB"] = withList;
    }
}
// One iteration, because memory the allocator keeps after a pass would make the growth in a next
// pass look smaller.
BENCHMARK(BM_ResidentMemory)
    ->Arg(benchSize(5'000))
    ->Arg(benchSize(50'000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Times building, showing, first painting and destroying the list. The titles are made before the
// loop, and handing them over by value shares their storage, so making them is not in the time.
void BM_ShowList(benchmark::State& state) {
    ServiceRegistry services;
    StateScope scope(services, {});
    BenchTileEnvironment env;
    env.playing = true;
    const QList<Audio> titles = makeTitles(int(state.range(0)));
    for (auto _ : state) {
        auto list = makeList(scope, titles, env);
        list->show();
        list->repaint();
        benchmark::DoNotOptimize(list->paintedRows());
    }
    state.SetLabel("titles: " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ShowList)->Arg(benchSize(50'000))->Unit(benchmark::kMillisecond);

void BM_ScrollEndToEnd(benchmark::State& state) {
    ServiceRegistry services;
    StateScope scope(services, {});
    BenchTileEnvironment env;
    env.playing = true;
    auto list = makeList(scope, makeTitles(int(state.range(0))), env);
    list->show();
    list->repaint();
    QScrollBar* bar = list->verticalScrollBar();
    int frames = 0;
    for (auto _ : state) {
        // Drops the rows painted while the list was first shown, so rows_per_frame counts
        // scrolling only.
        list->resetPaintedRows();
        frames = 0;
        // With a maximum of 1,000 and a page step of 300 this paints at 0, 300, 600 and 900, four
        // frames. A list that fits the window has maximum 0 and paints one. The page step must be
        // above zero for the loop to end.
        for (int y = 0; y <= bar->maximum(); y += bar->pageStep()) {
            bar->setValue(y);
            // Painting directly gives each position its own frame; posted updates could merge into
            // one.
            list->viewport()->repaint();
            ++frames;
        }
        bar->setValue(0);
    }
    state.counters["frames"] = frames;
    state.counters["rows_per_frame"] = frames ? double(list->paintedRows()) / frames : 0;
}
BENCHMARK(BM_ScrollEndToEnd)->Arg(benchSize(50'000))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which chooses its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalizationScope l10n(QStringList{u"en"_s});
    return runBenchmarks(argc, argv);
}
