#include "platform/state/state_scope.h"

#include "platform/async.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

void nextTurn() {
    QCoreApplication::processEvents();
}

// Hands out one gate per build, so a test decides when (and how) each build ends.
struct Gates {
    std::deque<Completer<int>> opened;
    int builds = 0;
    Future<int> next() {
        ++builds;
        opened.emplace_back();
        return opened.back().future();
    }
};
Gates* gates = nullptr;

class LoadManager : public AsyncManager<int> {
public:
    void reportProgress(double p) { setLoading(p); }
    // Loads again and waits for the new value.
    QCoro::Task<int> refresh() {
        ref().invalidateSelf();
        co_return co_await future();
    }
    // An operation: loading, then the gate's value or failure.
    QCoro::Task<void> reload() {
        setLoading(0.0);
        if (!co_await guard([]() -> QCoro::Task<int> { co_return co_await gates->next(); }))
            co_return;
        ++reloads;
    }
    int reloads = 0;

protected:
    QCoro::Task<int> build(Ref&) override { co_return co_await gates->next(); }
};
const Provider<LoadManager> loadManagerProvider{"loadManagerProvider"};

// Uses its Ref after waiting, when its build may have been replaced or dropped.
class LateRefManager : public AsyncManager<int> {
protected:
    QCoro::Task<int> build(Ref& ref) override {
        const int v = co_await gates->next();
        co_return v + ref.watch(loadManagerProvider).state().isLoading();
    }
};
const Provider<LateRefManager> lateRefManagerProvider{"lateRefManagerProvider",
                                                      Lifetime::autoDispose};

// Waits for the load, then answers from it: rebuilt when a new load starts.
class QueryManager : public AsyncManager<QString> {
public:
    static inline int builds = 0;

protected:
    QCoro::Task<QString> build(Ref& ref) override {
        ++builds;
        const int loaded = co_await ref.watchFuture(loadManagerProvider);
        co_return u"rows of load "_s + QString::number(loaded);
    }
};
const Provider<QueryManager> queryManagerProvider{"queryManagerProvider"};

struct RecordingObserver : StateObserver {
    std::vector<QString> failures;
    void providerDidFail(const ProviderBase& p, std::exception_ptr e, const QString&) override {
        failures.push_back(p.name() + u": "_s + Logger::describe(e));
    }
};

class StateAsyncTest : public ::testing::Test {
protected:
    Gates g;
    RecordingObserver observer;
    void SetUp() override {
        gates = &g;
        QueryManager::builds = 0;
    }
    void TearDown() override {
        // Builds still waiting end now, so dropped managers are freed.
        for (auto& gate : g.opened) gate.complete(0);
        nextTurn();
        nextTurn();
        gates = nullptr;
    }
};

TEST_F(StateAsyncTest, FutureSettlesWithTheDataAndWithTheError) {
    StateScope scope{{&observer}};
    auto pending = startFuture(scope.future(loadManagerProvider));
    auto& m = scope.read(loadManagerProvider);
    EXPECT_TRUE(m.state().isLoading());
    nextTurn();
    EXPECT_FALSE(pending.isCompleted());

    g.opened[0].complete(42);
    EXPECT_EQ(awaitSync(toTask(pending)), 42);
    EXPECT_TRUE(m.state().isData());
    EXPECT_EQ(*m.valueOrNull(), 42);
    EXPECT_EQ(awaitSync(scope.future(loadManagerProvider)), 42);  // settled: at once

    // A rebuild loads again, keeping the old value while it loads; its failure becomes
    // the error state, reaches the observer once and fails the pending future.
    scope.invalidate(loadManagerProvider);
    auto failing = startFuture(scope.future(loadManagerProvider));
    ASSERT_TRUE(m.state().isLoading());
    EXPECT_EQ(*m.state().valueOrNull(), 42);
    g.opened[1].completeError(std::make_exception_ptr(std::runtime_error("disk full")));
    EXPECT_THROW(awaitSync(toTask(failing)), std::runtime_error);
    EXPECT_TRUE(m.state().hasError());
    EXPECT_EQ(m.state().errorText(), u"disk full"_s);
    EXPECT_EQ(*m.state().valueOrNull(), 42);
    EXPECT_EQ(observer.failures, std::vector<QString>{u"loadManagerProvider: disk full"_s});
}

TEST_F(StateAsyncTest, RefreshWaitsForTheNewValueEvenWhenNothingWatches) {
    StateScope scope{{&observer}};
    auto& m = scope.read(loadManagerProvider);
    g.opened[0].complete(1);
    EXPECT_EQ(awaitSync(scope.future(loadManagerProvider)), 1);
    auto refreshed = startFuture(m.refresh());
    ASSERT_EQ(g.builds, 2);
    g.opened[1].complete(2);
    EXPECT_EQ(awaitSync(toTask(refreshed)), 2);
}

TEST_F(StateAsyncTest, AResultOfAReplacedBuildIsDropped) {
    StateScope scope{{&observer}};
    std::vector<AsyncValue<int>::Kind> kinds;
    auto w = scope.watch(loadManagerProvider,
                         [&](const AsyncValue<int>& v) { kinds.push_back(v.kind()); });
    scope.invalidate(loadManagerProvider);
    nextTurn();
    ASSERT_EQ(g.builds, 2);
    g.opened[1].complete(2);
    nextTurn();
    g.opened[0].complete(1);  // the first build ends last: ignored
    nextTurn();
    EXPECT_EQ(*w.state().valueOrNull(), 2);
    EXPECT_EQ(kinds, std::vector<AsyncValue<int>::Kind>{AsyncValue<int>::Kind::data});

    // Progress is a loading state that watchers see.
    w->reportProgress(0.25);
    EXPECT_EQ(w.state().progress(), 0.25);
    EXPECT_EQ(*w.state().valueOrNull(), 2);
}

TEST_F(StateAsyncTest, AWaitingManagerStartsOverOnANewLoadButNotOnProgress) {
    StateScope scope{{&observer}};
    auto query = scope.watch(queryManagerProvider);
    auto& load = scope.read(loadManagerProvider);
    load.reportProgress(0.5);
    nextTurn();
    EXPECT_EQ(QueryManager::builds, 1);
    g.opened[0].complete(1);
    nextTurn();
    nextTurn();
    EXPECT_EQ(QueryManager::builds, 1);
    EXPECT_EQ(*query.state().valueOrNull(), u"rows of load 1"_s);

    scope.invalidate(loadManagerProvider);  // a new load: the query waits for it too
    nextTurn();
    EXPECT_EQ(QueryManager::builds, 2);
    EXPECT_TRUE(query.state().isLoading());
    g.opened[1].complete(2);
    EXPECT_EQ(awaitSync(scope.future(queryManagerProvider)), u"rows of load 2"_s);
    EXPECT_EQ(QueryManager::builds, 2);
}

TEST_F(StateAsyncTest, DroppingAManagerWhileItLoadsFailsItsFutureAndIgnoresTheResult) {
    StateScope scope{{&observer}};
    Future<int> pending = [&] {
        auto w = scope.watch(lateRefManagerProvider);
        return w->future();
    }();
    nextTurn();
    EXPECT_FALSE(scope.contains(lateRefManagerProvider));
    EXPECT_THROW(awaitSync(toTask(pending)), StateDisposedException);
    g.opened[0].complete(5);  // the dropped manager's build goes on, its Ref refuses
    nextTurn();
    nextTurn();
    EXPECT_TRUE(observer.failures.empty());

    // A replaced build that goes on after its replacement finished changes nothing.
    auto w = scope.watch(lateRefManagerProvider);
    scope.invalidate(lateRefManagerProvider);
    nextTurn();
    ASSERT_EQ(g.builds, 3);
    g.opened[2].complete(10);
    EXPECT_EQ(awaitSync(scope.future(lateRefManagerProvider)), 11);  // the load is still loading
    g.opened[1].complete(20);
    nextTurn();
    nextTurn();
    EXPECT_EQ(*w.state().valueOrNull(), 11);
    EXPECT_TRUE(observer.failures.empty());
}

TEST_F(StateAsyncTest, GuardedOperationsEndInDataOrErrorAndStopWhenTheManagerIsGone) {
    StateScope scope{{&observer}};
    auto w = scope.watch(loadManagerProvider);
    g.opened[0].complete(1);
    nextTurn();
    auto first = startFuture(w->reload());
    EXPECT_EQ(w.state().progress(), 0.0);
    g.opened[1].completeError(std::make_exception_ptr(std::runtime_error("offline")));
    awaitSync(toTask(first));
    EXPECT_EQ(w.state().errorText(), u"offline"_s);
    EXPECT_EQ(*w.state().valueOrNull(), 1);
    EXPECT_EQ(observer.failures, std::vector<QString>{u"loadManagerProvider: offline"_s});

    auto second = startFuture(w->reload());
    g.opened[2].complete(3);
    awaitSync(toTask(second));
    EXPECT_TRUE(w.state().isData());
    EXPECT_EQ(w->reloads, 2);  // both ended with the manager alive

    // Dropped while the operation waits: the operation ends without touching it.
    std::optional<StateScope> other{std::in_place, std::vector<StateObserver*>{}};
    auto& gone = other->read(loadManagerProvider);
    g.opened[3].complete(4);
    nextTurn();
    nextTurn();
    auto third = startFuture(gone.reload());
    other.reset();
    g.opened[4].complete(5);
    awaitSync(toTask(third));
}

TEST_F(StateAsyncTest, AsyncValueWhenPicksByKind) {
    auto describe = [](const AsyncValue<int>& v) {
        return v.when([](int x) { return u"data "_s + QString::number(x); },
                      [](std::exception_ptr, const QString& text) { return u"error "_s + text; },
                      [](std::optional<double> p) {
                          return u"loading "_s + QString::number(p.value_or(-1));
                      });
    };
    EXPECT_EQ(describe(AsyncValue<int>::data(3)), u"data 3"_s);
    EXPECT_EQ(describe(AsyncValue<int>::loading(0.5)), u"loading 0.5"_s);
    EXPECT_EQ(describe(AsyncValue<int>::error(std::make_exception_ptr(std::runtime_error("x")))),
              u"error x"_s);
    EXPECT_THROW(
        AsyncValue<int>::error(std::make_exception_ptr(std::runtime_error("x"))).requireValue(),
        std::runtime_error);
    EXPECT_EQ(AsyncValue<int>::loading().withPreviousValue(AsyncValue<int>::data(7)).requireValue(),
              7);
}

}  // namespace
