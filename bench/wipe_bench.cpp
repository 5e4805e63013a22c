// A full reset of a large store: 50,000 titles and 20,000 episodes emptied kind by kind,
// compaction included, while the window keeps drawing. Reports the longest pause between two
// frames of a 60 Hz animation as "frame_gap_ms". Run on demand: build/bench/wipe_bench
#include "app/app_wipe_steps.h"
#include "common/persistence/database.h"
#include "custom_content/manager/wipe_manager.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/service/local_audio_service.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/persistence/podcast_dao.h"
#include "podcasts/service/podcast_service.h"
#include "radio/persistence/radio_dao.h"
#include "radio/service/radio_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

const int kWipeTracks = benchSize(50'000);
const int kWipeEpisodes = benchSize(20'000);

// Fills an empty store inside the caller's transaction. Albums go in before the tracks that point
// to them, and podcasts before the episodes that carry their feed address.
void wipeBenchFill(SqlConnection& c) {
    for (int al = 0; al < 4000; ++al)
        c.insert(AlbumTableCompanion::insert(u"Album %1"_s.arg(al), u"Artist %1"_s.arg(al % 500)));
    for (int i = 0; i < kWipeTracks; ++i) {
        auto t = TrackTableCompanion::insert(u"Title %1"_s.arg(i),
                                             u"/music/%1/%2.flac"_s.arg(i % 4000).arg(i));
        // Counts on album ids starting at 1 in insertion order. Track 4,600 gets id 601, which is
        // "Album 600" by artist 100, and 4,600 % 500 is also 100, so track and album name the same
        // artist.
        t.album = i % 4000 + 1;
        t.artist = u"Artist %1"_s.arg(i % 500);
        c.insert(t);
    }
    // A fixed moment keeps the stored rows the same from run to run.
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    for (int p = 0; p < 200; ++p)
        c.insert(PodcastTableCompanion::insert(u"https://feeds.test/%1"_s.arg(p),
                                               u"Show %1"_s.arg(p), u"Host"_s, u"About"_s, when));
    // Episodes go round the 200 feeds in turn: episode 201 belongs to feed 1, and 20,000 episodes
    // make 100 for each feed.
    for (int e = 0; e < kWipeEpisodes; ++e)
        c.insert(PodcastEpisodeTableCompanion::insert(
            u"https://feeds.test/%1"_s.arg(e % 200), u"Episode %1"_s.arg(e), u"Notes"_s, u"About"_s,
            u"https://media.test/%1.mp3"_s.arg(e), when));
}

// The player needs a real engine; its store is one row here.
class WipeBenchSteps : public AppWipeSteps {
public:
    using AppWipeSteps::AppWipeSteps;
    QCoro::Task<void> resetPlayer() override { co_return; }
};

// Each pass builds a new store and its services with the clock paused, then runs the wipe while a
// 16 ms timer ticks on this thread. The timer can fire only when the thread's event loop gets its
// turn, so a long gap between ticks means the window could not draw.
void BM_FullWipe(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the database, so the folder is removed only after this function has
        // released its hold on the database.
        QTemporaryDir tmp;
        DatabaseConfig config;
        config.supportDir = tmp.path();
        auto db = std::make_shared<Database>(config);
        // One transaction for the whole fill avoids a commit for each row.
        awaitSync(db->transaction([](SqlConnection& c) { wipeBenchFill(c); }));
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        auto settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        auto network = std::make_shared<QNetworkAccessManager>();
        // The registry is shared by the whole process, so each pass registers its own services and
        // empties it at the end.
        auto& r = ServiceRegistry::instance();
        r.registerInstance(db);
        r.registerInstance(settings);
        r.registerInstance(
            std::make_shared<PodcastService>(std::make_shared<PodcastDao>(db), settings, network));
        r.registerInstance(std::make_shared<RadioService>(std::make_shared<RadioDao>(db), network));
        r.registerInstance(
            std::make_shared<LocalAudioService>(std::make_shared<LibraryImportDao>(db), settings));
        // Registered under the base type, so a look-up of WipeSteps finds the bench's steps with
        // the player left out.
        r.registerInstance<WipeSteps>(std::make_shared<WipeBenchSteps>(r));
        auto scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        QWidget window;
        window.resize(400, 300);
        window.show();
        QElapsedTimer frames;
        qint64 longest = 0, last = 0;
        QTimer animation;
        // Ticks at 16, 32 and 432 ms leave longest at 400. last begins at 0, so the wait for the
        // first tick counts too.
        QObject::connect(&animation, &QTimer::timeout, &window, [&] {
            const qint64 now = frames.elapsed();
            longest = std::max(longest, now - last);
            last = now;
            window.update();
        });
        state.ResumeTiming();

        // The clock must be started before the timer, because the tick handler reads its elapsed
        // time.
        frames.start();
        animation.start(16);
        awaitSync(scope->read(wipeManagerProvider).wipe());
        animation.stop();

        state.PauseTiming();
        state.counters["frame_gap_ms"] = double(longest);
        // The stores are emptied on the database thread: the window must not freeze.
        if (longest > 500) state.SkipWithError("the window stopped drawing for over 500 ms");
        // The state scope goes before the services, so nothing it holds outlives their
        // registration.
        scope.reset();
        r.reset();
        state.ResumeTiming();
    }
}
// Real time is used because the deleting happens on the database thread, which this thread's CPU
// time would not include.
BENCHMARK(BM_FullWipe)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
