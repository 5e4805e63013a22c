// The queue view with a 50,000-title queue offscreen: the time to show it (the first layout
// and the first jump to the current entry), the time of one jump to the current entry, and
// the resident memory the view adds to the titles themselves.
#include "l10n/localization_scope.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"
#include "player/manager/queue_scroll_manager.h"
#include "player/view/queue/queue_body.h"
#include "player/view/queue/queue_list_model.h"
#include "player/view/queue/queue_list_view.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The last number in a path is the index itself, so no two titles share a path though the others
// repeat. For i = 4321 the artist is 321, the album 321 and the track 1: "/music/Artist 321/Album
// 321/1 Title number 4321.flac".
QList<Audio> queueBenchTitles(int n) {
    QList<Audio> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        AudioData d;
        d.path = u"/music/Artist %1/Album %2/%3 Title number %4.flac"_s.arg(i % 500)
                     .arg(i % 4000)
                     .arg(i % 20)
                     .arg(i);
        d.title = u"Title number %1"_s.arg(i);
        list << Audio(d);
    }
    return list;
}

// Multiplies the second field of statm, the resident pages, by the page size: 25,600 pages of
// 4,096 bytes give 100 MiB. An unreadable file or a short line gives 0 rather than an error.
double queueBenchResidentMiB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1
               ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

// The player's queue and current title without a player.
class FixedQueueManager : public QueueManager {
public:
    explicit FixedQueueManager(Queue queue)
        : QueueManager(LazyService<PlayerService>()), queue_(std::move(queue)) {}

protected:
    Queue build(Ref&) override { return queue_; }

private:
    Queue queue_;
};

class FixedCurrentAudioManager : public CurrentAudioManager {
public:
    explicit FixedCurrentAudioManager(Audio audio)
        : CurrentAudioManager(LazyService<PlayerService>()), audio_(std::move(audio)) {}

protected:
    std::optional<Audio> build(Ref&) override { return audio_; }

private:
    Audio audio_;
};

// The play buttons of the queue's rows show "not playing" without a player.
class IdlePlayPauseManager : public PlayPauseManager {
public:
    IdlePlayPauseManager() : PlayPauseManager(LazyService<PlayerService>()) {}

protected:
    bool build(Ref&) override { return false; }
};

struct QueueBenchScope {
    // current must be a valid index into titles. The overrides are set before the scope becomes
    // the root, so whatever reads the root finds the fixed managers.
    QueueBenchScope(const QList<Audio>& titles, int current) {
        const Queue queue(u"Queue"_s, titles);
        // The factory may run after this constructor has returned, so it holds the queue by value;
        // a reference to the local would dangle.
        scope.overrideWith(queueManagerProvider,
                           [queue] { return std::make_unique<FixedQueueManager>(queue); });
        const Audio playing = titles.at(current);
        scope.overrideWith(currentAudioManagerProvider, [playing] {
            return std::make_unique<FixedCurrentAudioManager>(playing);
        });
        scope.overrideWith(playPauseManagerProvider,
                           [] { return std::make_unique<IdlePlayPauseManager>(); });
        StateScope::setRoot(&scope);
    }
    // Runs before the scope member is destroyed, so the root never points at a dead scope.
    ~QueueBenchScope() { StateScope::setRoot(nullptr); }
    StateScope scope;
};

std::unique_ptr<QueueBody> showQueue(StateScope& scope) {
    auto body = std::make_unique<QueueBody>(scope, Qt::white);
    body->show();
    // The first layout and the initial jump, then the jump's end.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return body;
}

void BM_ShowQueue(benchmark::State& state) {
    const QList<Audio> titles = queueBenchTitles(int(state.range(0)));
    for (auto _ : state) {
        // A new scope and view each round, so that each round has a first layout and an initial
        // jump. With 50,000 titles the current entry is row 37,500, far from the top.
        QueueBenchScope scope(titles, int(titles.size() * 3 / 4));
        auto body = showQueue(scope.scope);
        benchmark::DoNotOptimize(body->list()->verticalScrollBar()->value());
        // Tearing down the view stays out of the figure. The body goes here, while its scope still
        // lives.
        state.PauseTiming();
        body.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowQueue)->Arg(benchSize(50'000))->Unit(benchmark::kMillisecond);

void BM_JumpToCurrent(benchmark::State& state) {
    const QList<Audio> titles = queueBenchTitles(int(state.range(0)));
    // The tenth title from the end, row 49,990 of 50,000, makes a jump from the top cross almost
    // the whole list. With fewer than 10 titles the index would be negative.
    QueueBenchScope scope(titles, int(titles.size() - 10));
    auto body = showQueue(scope.scope);
    auto& scroll = scope.scope.read(queueScrollManagerProvider);
    for (auto _ : state) {
        // Back to the top, or each round after the first would start at its target. This reset is
        // part of the measured time.
        body->list()->verticalScrollBar()->setValue(0);
        body->jumpToCurrent(true, false);
        scroll.setJumping(false);
    }
    // Shows where the last jump ended, so that a quick jump to the wrong place stands out. It is
    // -1 when no row lies under the viewport's centre.
    state.counters["centred_row"] =
        double(body->list()->indexAt(body->list()->viewport()->rect().center()).row());
}
BENCHMARK(BM_JumpToCurrent)->Arg(benchSize(50'000))->Unit(benchmark::kMicrosecond);

// The view's own share must be about the same for 5,000 and 50,000 titles.
void BM_ResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        const double before = queueBenchResidentMiB();
        const QList<Audio> titles = queueBenchTitles(int(state.range(0)));
        // Read with the titles alive and before the view exists, which splits the growth: readings
        // of 100, 130 and 134 MiB give 30 for the titles and 4 for the scope and view.
        const double withTitles = queueBenchResidentMiB();
        QueueBenchScope scope(titles, int(titles.size() / 2));
        auto body = showQueue(scope.scope);
        // Paints at once, so memory that painting takes is in the last reading.
        body->repaint();
        const double withView = queueBenchResidentMiB();
        state.counters["titles_MiB"] = withTitles - before;
        state.counters["view_MiB"] = withView - withTitles;
    }
}
// One iteration, because freed memory may stay resident: a second pass could reuse it and show
// less growth.
BENCHMARK(BM_ResidentMemory)
    ->Arg(benchSize(5'000))
    ->Arg(benchSize(50'000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    LocalizationScope l10n(QStringList{u"en"_s});
    return runBenchmarks(argc, argv);
}
