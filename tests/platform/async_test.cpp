/*
 * Checks the asynchronous building blocks: time-outs, passing on errors, the lock, the worker
 * thread, the batch loader and the manual clock. Where a ManualClockScope is in place, sleeps and
 * time-outs end only when the test calls advance(), so it must exist before the work under test
 * starts. startFuture() sets a task going and lets the test act while it is pending; awaitSync()
 * then waits for the value or rethrows the exception.
 */
#include "platform/async.h"
#include "platform/async_lock.h"
#include "platform/batch_loader.h"
#include "platform/single_thread_executor.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A type of its own, so that catching it proves withTimeout threw the caller's exception and not a
// general one.
struct TooSlow : std::runtime_error {
    TooSlow() : std::runtime_error("too slow") {}
};

// The order of the members matters: the clock is built before its registration and destroyed after
// it, so a registered clock is never a dead one.
struct ManualClockScope {
    ManualClock clock;
    Registered<Clock> registration{clock};
};

// Takes the completer by value, and copies share one future: completing the test's own source also
// resumes this coroutine.
QCoro::Task<int> valueAfter(Completer<int> source) {
    co_return co_await source.future();
}

TEST(WithTimeout, ThrowsTheCallersExceptionAndDropsTheLateResult) {
    ManualClockScope scope;
    Completer<int> source;
    auto result = startFuture(withTimeout(valueAfter(source), Millis(15000), TooSlow{}));
    // One millisecond short of the limit the task is still pending; 14999 + 1 = 15000 then ends it
    // at exactly the limit.
    scope.clock.advance(Millis(14999));
    EXPECT_FALSE(result.isCompleted());
    scope.clock.advance(Millis(1));
    ASSERT_TRUE(result.isCompleted());
    source.complete(7);  // the late result goes nowhere
    EXPECT_THROW(awaitSync(toTask(result)), TooSlow);
}

TEST(WithTimeout, PassesTheResultOrErrorThatComesInTime) {
    ManualClockScope scope;
    Completer<int> source;
    auto result = startFuture(withTimeout(valueAfter(source), Millis(100), TooSlow{}));
    source.complete(42);
    EXPECT_EQ(awaitSync(toTask(result)), 42);
    // A result in time must also cancel the timer, or it would stay with the clock for the rest of
    // the 100 ms.
    EXPECT_EQ(scope.clock.pendingTimers(), 0);

    auto failing = []() -> QCoro::Task<int> {
        throw std::logic_error("bad");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself and never pass through withTimeout.
        co_return 0;
    };
    EXPECT_THROW(awaitSync(withTimeout(failing(), Millis(100), TooSlow{})), std::logic_error);
}

TEST(AwaitSync, RethrowsAndDetachLoggedLogs) {
    auto failing = []() -> QCoro::Task<void> {
        // Suspends first, so the failure comes after the caller already holds the task. With no
        // manual clock here, the wait is real.
        co_await Clock::instance().sleep(Millis(1));
        throw std::runtime_error("late failure");
    };
    EXPECT_THROW(awaitSync(failing()), std::runtime_error);

    std::vector<LogRecord> records;
    // The sink refers to a local vector, so the defaults must be restored before the test returns.
    Logger::setSink([&](const LogRecord& r) { records.push_back(r); });
    Logger::setDebugBuild(true);
    detachLogged(failing(), u"Tester"_s);
    EXPECT_TRUE(waitUntil([&] { return !records.empty(); }));
    // Gives a second record the chance to arrive before the count is checked.
    settle();
    Logger::restoreDefaults();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].tag, u"Tester"_s);
    EXPECT_EQ(records[0].message, u"late failure"_s);
    EXPECT_EQ(records[0].type, ReportType::error);
    // Under the caller's folder, not the helper's.
    EXPECT_STREQ(records[0].category, "tavelune");
}

TEST(AsyncLock, RunsWorkInArrivalOrderOneAtATime) {
    ManualClockScope scope;
    AsyncLock lock;
    std::vector<QString> events;
    auto job = [&](QString name, int ms) {
        // The name and duration are copied because job's parameters are gone by the time a queued
        // closure runs. The lock must keep the closure alive until its coroutine ends, since the
        // coroutine reads its captures from there.
        return lock.synchronized([&, name, ms]() -> QCoro::Task<int> {
            events.push_back(name + u" start"_s);
            co_await Clock::instance().sleep(Millis(ms));
            events.push_back(name + u" end"_s);
            co_return ms;
        });
    };
    auto a = startFuture(job(u"a"_s, 30));
    auto b = startFuture(job(u"b"_s, 10));
    auto c = startFuture(job(u"c"_s, 20));
    EXPECT_TRUE(lock.isLocked());
    // One after another the jobs need 30 + 10 + 20 = 60 ms, so this step covers all three. Job b
    // sleeps the shortest but still waits for a.
    scope.clock.advance(Millis(100));
    EXPECT_EQ(awaitSync(toTask(c)), 20);
    EXPECT_EQ(events, (std::vector<QString>{u"a start"_s, u"a end"_s, u"b start"_s, u"b end"_s,
                                            u"c start"_s, u"c end"_s}));
    EXPECT_FALSE(lock.isLocked());
}

TEST(AsyncLock, AFailingJobReleasesTheLock) {
    AsyncLock lock;
    auto bad = lock.synchronized([]() -> QCoro::Task<void> {
        throw std::runtime_error("x");
        co_return;
    });
    EXPECT_THROW(awaitSync(std::move(bad)), std::runtime_error);
    auto good = lock.synchronized([]() -> QCoro::Task<int> { co_return 1; });
    // If the failure had kept the lock, this would wait forever.
    EXPECT_EQ(awaitSync(std::move(good)), 1);
}

struct Counter {
    std::vector<int> seen;
    QThread* thread = nullptr;
};

TEST(SingleThreadExecutor, RunsJobsInOrderOffTheUiThread) {
    SingleThreadExecutor<Counter> executor([] { return std::make_unique<Counter>(); }, u"db"_s);
    std::vector<Future<int>> results;
    for (int i = 0; i < 50; ++i) {
        // Only jobs touch the Counter, and they run one at a time on the executor's thread, so it
        // needs no lock.
        results.push_back(executor.post([i](Counter& c) {
            c.seen.push_back(i);
            c.thread = QThread::currentThread();
            return int(c.seen.size());
        }));
    }
    auto failing = executor.post([](Counter&) -> int { throw std::runtime_error("sql"); });
    // The last job returns the size after its own push, which is 50 only if all the earlier ones
    // have run.
    EXPECT_EQ(awaitSync(toTask(results.back())), 50);
    EXPECT_THROW(awaitSync(toTask(failing)), std::runtime_error);
    QThread* ui = QThread::currentThread();
    // The state is read by another job, not directly. That it runs at all shows that the failed
    // job did not stop the executor.
    auto check = awaitSync(executor.run([ui](Counter& c) {
        bool ordered = std::is_sorted(c.seen.begin(), c.seen.end()) && c.seen.size() == 50;
        return ordered && c.thread != ui ? 1 : 0;
    }));
    EXPECT_EQ(check, 1);
    EXPECT_NE(executor.thread(), QThread::currentThread());
}

// The keys of one turn go to one fetch, each once and in the order asked; every caller gets
// its own key's value (the default for one the fetch left out), a failed fetch fails each of
// its callers, and a later turn fetches again.
TEST(BatchLoader, FetchesTheKeysOfOneTurnTogether) {
    QList<QStringList> fetches;
    bool fail = false;
    // Holds references to fetches and fail, so flipping the flag later changes how the next fetch
    // behaves.
    BatchLoader<QString, int> loader([&](QStringList keys) -> QCoro::Task<QHash<QString, int>> {
        fetches.append(keys);
        if (fail) throw std::runtime_error("no database");
        QHash<QString, int> values;
        // Each value is the key's length, so "abc" gives 3, while "unknown" gets no entry and its
        // caller receives 0.
        for (const QString& key : keys)
            if (key != u"unknown"_s) values.insert(key, int(key.size()));
        co_return values;
    });
    auto one = loader.load(u"a"_s);
    auto three = loader.load(u"abc"_s);
    auto again = loader.load(u"a"_s);
    auto unknown = loader.load(u"unknown"_s);
    EXPECT_TRUE(fetches.isEmpty());  // nothing until the loop turns
    EXPECT_EQ(awaitSync(std::move(three)), 3);
    EXPECT_EQ(awaitSync(std::move(one)), 1);
    EXPECT_EQ(awaitSync(std::move(again)), 1);
    EXPECT_EQ(awaitSync(std::move(unknown)), 0);
    EXPECT_EQ(fetches, (QList<QStringList>{{u"a"_s, u"abc"_s, u"unknown"_s}}));

    fail = true;
    auto first = loader.load(u"x"_s);
    auto second = loader.load(u"yy"_s);
    EXPECT_THROW(awaitSync(std::move(first)), std::runtime_error);
    EXPECT_THROW(awaitSync(std::move(second)), std::runtime_error);
    fail = false;
    EXPECT_EQ(awaitSync(loader.load(u"x"_s)), 1);
    // The first turn, the failed one and the last make three. Asking for "x" again fetched it
    // anew, so a failure is not remembered.
    EXPECT_EQ(fetches.size(), 3);
}

TEST(ManualClock, FiresDueTimersInTimeOrderAndRepeats) {
    ManualClock clock;
    std::vector<QString> fired;
    auto a = clock.singleShot(Millis(300), [&] { fired.push_back(u"a"_s); });
    auto b = clock.singleShot(Millis(100), [&] { fired.push_back(u"b"_s); });
    auto tick = clock.createTimer();
    tick->start(
        Millis(1000), [&] { fired.push_back(u"tick"_s); }, true);
    // Due are b at 100, a at 300 and tick at 1000 and 2000; the next tick would be at 3000.
    clock.advance(Millis(2500));
    EXPECT_EQ(fired, (std::vector<QString>{u"b"_s, u"a"_s, u"tick"_s, u"tick"_s}));
    EXPECT_EQ(clock.now(), Millis(2500));
    // Destroying the timer stops it, so moving on to 3500 passes 3000 without a fifth entry.
    tick.reset();
    clock.advance(Millis(1000));
    EXPECT_EQ(fired.size(), 4u);
}

// A time-out still pending when a test's clock goes (its coroutine resumed later) is harmless.
TEST(ManualClock, ATimerOutlivingItsClockNeverFiresAndGoesQuietly) {
    auto clock = std::make_unique<ManualClock>();
    auto timer = clock->singleShot(Millis(100), [] { ADD_FAILURE() << "fired without a clock"; });
    // Covers the other order of events: this timer is started only after its clock has gone, and
    // the start must leave it inactive.
    auto later = clock->createTimer();
    clock.reset();
    later->start(
        Millis(1), [] { ADD_FAILURE() << "fired without a clock"; }, false);
    EXPECT_FALSE(later->isActive());
    timer.reset();
    later.reset();
}

}  // namespace
