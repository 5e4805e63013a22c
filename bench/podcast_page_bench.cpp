// A podcast page of 5,000 episodes offscreen: the time to its first rows, a scroll from top to
// bottom a page at a time, the recompute of the episode list after a saved position changed,
// and the resident memory the list adds over the episodes (it must grow with the rows in
// sight, not with the episodes).
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/engine/player_engine.h"
#include "player/persistence/player_dao.h"
#include "player/service/pause_timer.h"
#include "player/service/player_color_tracker.h"
#include "player/service/player_service.h"
#include "player/service/player_state_store.h"
#include "podcasts/data/episodes_state.h"
#include "podcasts/view/sliver_podcast_page_list.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <clocale>

using namespace Qt::StringLiterals;

namespace {

// A player that plays nothing.
class SilentEngine : public PlayerEngine {
public:
    // Completes at once with success. No override here emits a signal, so nothing reaches the
    // service from the engine while a benchmark runs.
    QCoro::Task<bool> open(QString) override { co_return true; }
    void play() override {}
    void pause() override {}
    void playOrPause() override {}
    void seek(Duration) override {}
    void setVolume(double) override {}
    void setRate(double) override {}
    void stop() override {}
    double volume() override { return 100; }
    void observeMetadata(bool) override {}
    void dispose() override {}
};

// Saved state in memory.
class MemoryPlayerDao : public PlayerDao {
public:
    QCoro::Task<void> setPlayerState(PlayerStateRecord) override { co_return; }
    QCoro::Task<PlayerStateRecord> getPlayerState() override { co_return PlayerStateRecord{}; }
    QCoro::Task<void> deletePlayerState() override { co_return; }
    // Returns the whole map by value; QHash shares its data until one side writes, so later
    // inserts do not alter what a caller already holds.
    QCoro::Task<QHash<QString, Duration>> getLastPositions() override { co_return positions; }
    QCoro::Task<void> addLastPosition(QString url, Duration position) override {
        positions.insert(url, position);
        co_return;
    }
    QCoro::Task<void> addLastPositions(QList<Audio>) override { co_return; }
    QCoro::Task<void> deleteLastPositions(QList<Audio>) override { co_return; }
    QCoro::Task<void> resetAllLastPositions() override { co_return; }
    QHash<QString, Duration> positions;
};

// Builds the same episodes on every call, each with its own URL, title and date, so runs are
// comparable and positions keyed by URL do not collide.
QList<Audio> makeEpisodes(int n) {
    QList<Audio> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        AudioData d;
        d.url = u"https://media.example/show/episode-%1.mp3"_s.arg(i);
        d.audioType = AudioType::podcast;
        d.title = u"Episode %1: a title of some length about the topic of the day"_s.arg(i);
        d.durationMs = 1800000.0 + i;
        d.feedUrl = u"https://feeds.example/show.xml"_s;
        d.podcastTitle = u"The Show"_s;
        d.episodeDescription =
            u"<p>What episode %1 is about, with <b>some</b> markup.</p>"_s.arg(i);
        // One day (86,400,000 ms) older per index, so episode 0 is the newest. The cast keeps the
        // product in 64 bits: in int it would overflow from i = 25, at 2,160,000,000.
        d.publicationDate = 1700000000000 - qint64(i) * 86400000;
        list << Audio(d);
    }
    return list;
}

// The second field of statm is the resident set in pages: 25,600 pages of 4,096 bytes give 100
// MiB. Returns 0 when the file cannot be opened or has no second field.
double residentMiB() {
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1
               ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
               : 0;
}

// The player, the settings and a root scope that the list watches.
struct PodcastBenchWorld {
    // Declared first so that it is destroyed last: the folder of the preferences file outlives the
    // player and the scope.
    QTemporaryDir dir;
    std::shared_ptr<PlayerService> player;
    std::unique_ptr<StateScope> scope;
    LocalizationScope l10n{QStringList{u"en"_s}};

    PodcastBenchWorld() {
        auto& registry = ServiceRegistry::instance();
        auto prefs = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        registry.registerInstance<SettingsService>(
            awaitSync(SettingsService::create(prefs, std::make_shared<InMemorySecureStore>())));
        auto engine = std::make_shared<SilentEngine>();
        auto store = std::make_shared<PlayerStateStore>(std::make_shared<MemoryPlayerDao>());
        auto colors = std::make_shared<PlayerColorTracker>(nullptr);
        auto timer = std::make_shared<PauseTimer>(engine);
        // The service, the timer and the registry share the same objects: the timer drives this
        // very engine, and whoever looks up the store, colors or timer gets the instance the
        // player uses.
        player = std::make_shared<PlayerService>(engine, store, colors, timer, nullptr, nullptr,
                                                 nullptr);
        awaitSync(player->init());
        registry.registerInstance<PlayerService>(player);
        registry.registerInstance<PlayerStateStore>(store);
        registry.registerInstance<PlayerColorTracker>(colors);
        registry.registerInstance<PauseTimer>(timer);
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        // The root is a raw pointer while this struct keeps ownership. It has to be set before
        // showList, which hands StateScope::root() to the list.
        StateScope::setRoot(scope.get());
    }
    ~PodcastBenchWorld() {
        // The root pointer is cleared before its scope is destroyed, so it never dangles. The
        // services go after the scope whose watchers may use them. Lists must be gone by then,
        // hence each benchmark declares the world before its list.
        StateScope::setRoot(nullptr);
        scope.reset();
        ServiceRegistry::instance().reset();
    }
};

// Returns a list that is already laid out and painted. It needs a living PodcastBenchWorld for the
// root scope.
std::unique_ptr<SliverPodcastPageList> showList(const QList<Audio>& episodes) {
    auto list = std::make_unique<SliverPodcastPageList>(
        StateScope::root(), u"https://feeds.example/show.xml"_s, episodes, false);
    // A fixed size keeps the number of rows in sight the same across runs and episode counts.
    list->resize(1000, 900);
    list->show();
    QCoreApplication::processEvents();
    // Layout and painting are forced here, because Qt would otherwise defer them to the event loop
    // and the timed section would end before the first rows exist.
    list->doItemsLayout();
    list->repaint();
    return list;
}

void BM_PodcastTimeToFirstRows(benchmark::State& state) {
    PodcastBenchWorld world;
    const QList<Audio> episodes = makeEpisodes(int(state.range(0)));
    for (auto _ : state) {
        auto list = showList(episodes);
        benchmark::DoNotOptimize(list->paintedRows());
        // Destroying the list is not part of the figure. The events it leaves behind are drained
        // while the clock is stopped, so they do not count against the next iteration.
        state.PauseTiming();
        list.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PodcastTimeToFirstRows)->Arg(benchSize(5000))->Unit(benchmark::kMillisecond);

void BM_PodcastScrollEndToEnd(benchmark::State& state) {
    PodcastBenchWorld world;
    auto list = showList(makeEpisodes(int(state.range(0))));
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(0);
        while (bar->value() < bar->maximum()) {
            // The scroll bar clamps to its maximum, which ends the loop: with a maximum of 1000
            // and a page of 900 the values go 0, 900, 1000.
            bar->setValue(bar->value() + bar->pageStep());
            // A synchronous repaint per page; mere update requests would be merged and most pages
            // never painted.
            list->viewport()->repaint();
        }
    }
    state.counters["painted_rows"] = list->paintedRows();
}
BENCHMARK(BM_PodcastScrollEndToEnd)->Arg(benchSize(5000))->Unit(benchmark::kMillisecond);

// What a saved position costs the episode list: one pure recompute over every episode.
void BM_PodcastRecomputeAfterPositionChange(benchmark::State& state) {
    const QList<Audio> episodes = makeEpisodes(int(state.range(0)));
    EpisodesFields fields;
    EpisodesInputs inputs;
    inputs.updatesOnly = true;
    // A constant answer keeps download lookups out of the measurement.
    inputs.hasDownload = [](const Audio&) { return false; };
    int i = 0;
    for (auto _ : state) {
        // The index wraps around, so the map grows by one entry per iteration until each episode
        // has one, then entries are overwritten. This needs at least one episode, as the size is
        // the divisor, and a URL on each, as it is dereferenced.
        inputs.lastPositions.insert(*episodes.at(i++ % episodes.size()).url(),
                                    Duration(60'000'000));
        const EpisodesState next = EpisodesState::compute(episodes, fields, inputs);
        benchmark::DoNotOptimize(next.filteredCount);
    }
}
BENCHMARK(BM_PodcastRecomputeAfterPositionChange)
    ->Arg(benchSize(5000))
    ->Unit(benchmark::kMillisecond);

// The list's own memory over its episodes: about the same for 500 and 5,000 episodes.
void BM_PodcastResidentMemory(benchmark::State& state) {
    // Built before the first reading, so the services are not counted as memory of the episodes or
    // the list.
    PodcastBenchWorld world;
    for (auto _ : state) {
        const double before = residentMiB();
        const QList<Audio> episodes = makeEpisodes(int(state.range(0)));
        const double withEpisodes = residentMiB();
        auto list = showList(episodes);
        // Jumping to the end makes the list show its last rows as well before its memory is read.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        list->viewport()->repaint();
        const double withList = residentMiB();
        state.counters["episodes_MiB"] = withEpisodes - before;
        state.counters["list_MiB"] = withList - withEpisodes;
    }
}
// One iteration only: a second would reuse memory freed by the first, show hardly any growth and
// overwrite the counters.
BENCHMARK(BM_PodcastResidentMemory)
    ->Arg(benchSize(500))
    ->Arg(benchSize(5000))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, whose constructor picks the platform plugin; this lets the
    // widgets run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Must follow QApplication, whose constructor adopts the environment's locale on Unix. The C
    // locale keeps the point as decimal separator in C library number parsing and printing.
    std::setlocale(LC_NUMERIC, "C");
    return runBenchmarks(argc, argv);
}
