// What one player change costs on its way from an engine event through PlayerService to
// a state manager's watcher, and that position events within one whole second cost
// (almost) nothing because the service publishes only whole-second changes.
#include "../tests/player/fake_player_engine.h"
#include "../tests/player/player_parts.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/position_manager.h"
#include "player/manager/queue_manager.h"
#include "player/manager/volume_manager.h"
#include "player/persistence/player_dao.h"
#include "player/service/player_service.h"
#include "support/bench_size.h"
#include "support/run_benchmarks.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Nothing saved, nothing stored.
class NullPlayerDao : public PlayerDao {
public:
    QCoro::Task<void> setPlayerState(PlayerStateRecord) override { co_return; }
    QCoro::Task<PlayerStateRecord> getPlayerState() override { co_return PlayerStateRecord{}; }
    QCoro::Task<void> deletePlayerState() override { co_return; }
    QCoro::Task<QHash<QString, Duration>> getLastPositions() override {
        co_return QHash<QString, Duration>{};
    }
    QCoro::Task<void> addLastPosition(QString, Duration) override { co_return; }
    QCoro::Task<void> addLastPositions(QList<Audio>) override { co_return; }
    QCoro::Task<void> deleteLastPositions(QList<Audio>) override { co_return; }
    QCoro::Task<void> resetAllLastPositions() override { co_return; }
};

// A service on a fake engine, registered, with every player manager of the bar watched.
struct Player {
    Player() {
        engine = std::make_shared<FakePlayerEngine>();
        engine->echoSettings = true;
        const auto parts = PlayerParts::make(engine, std::make_shared<NullPlayerDao>(), nullptr);
        service = parts.service;
        awaitSync(service->init());
        parts.registerAll();
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        position = scope->watch(positionManagerProvider, [this] { ++positionNotified; });
        volume = scope->watch(volumeManagerProvider, [this] { ++volumeNotified; });
        queue = scope->watch(queueManagerProvider, [this] { ++queueNotified; });
    }
    ~Player() {
        position.reset();
        volume.reset();
        queue.reset();
        scope.reset();
        ServiceRegistry::instance().reset();
    }

    std::shared_ptr<FakePlayerEngine> engine;
    std::shared_ptr<PlayerService> service;
    std::unique_ptr<StateScope> scope;
    Watch<PositionManager> position;
    Watch<VolumeManager> volume;
    Watch<QueueManager> queue;
    std::int64_t positionNotified = 0, volumeNotified = 0, queueNotified = 0;
};

// Every event moves the position by one whole second: each one reaches the manager.
void BM_PositionChangeToManager(benchmark::State& state) {
    Player player;
    std::int64_t second = 0;
    for (auto _ : state) {
        Q_EMIT player.engine->positionChanged(std::chrono::seconds(++second));
    }
    state.counters["notified"] =
        benchmark::Counter(double(player.positionNotified), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PositionChangeToManager);

// The engine reports the position many times a second; within one second nothing is published.
void BM_PositionWithinOneSecond(benchmark::State& state) {
    Player player;
    std::int64_t tick = 0;
    for (auto _ : state) {
        Q_EMIT player.engine->positionChanged(Duration(5'000'000 + (++tick % 1000) * 100));
    }
    state.counters["notified"] =
        benchmark::Counter(double(player.positionNotified), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PositionWithinOneSecond);

// A volume event is published every time and reaches its manager.
void BM_VolumeChangeToManager(benchmark::State& state) {
    Player player;
    std::int64_t step = 0;
    for (auto _ : state) {
        Q_EMIT player.engine->volumeChanged(double(++step % 100));
    }
    state.counters["notified"] =
        benchmark::Counter(double(player.volumeNotified), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VolumeChangeToManager);

// Moving one entry in a queue of `range` audios, published in place to the queue manager.
void BM_QueueMoveToManager(benchmark::State& state) {
    Player player;
    QList<Audio> audios;
    for (int i = 0; i < state.range(0); ++i) {
        audios << Audio(AudioData{.path = u"/music/%1.mp3"_s.arg(i), .title = QString::number(i)});
    }
    player.service->setQueue(Queue(u"bench"_s, audios));
    for (auto _ : state) {
        awaitSync(player.service->moveAudioInQueue(0, int(state.range(0))));
    }
    state.counters["notified"] =
        benchmark::Counter(double(player.queueNotified), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QueueMoveToManager)->Arg(benchSize(100))->Arg(benchSize(10000));

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
