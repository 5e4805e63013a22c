/*
 * Drives retry countdowns with a hand-moved clock and records the second at which each recorded
 * retry fires. A test watches a countdown through the scope, moves time with runFor, then compares
 * the recorded seconds and the remaining wait. The watch also keeps the countdown alive, so the
 * last tests check what happens when watches are dropped, even from within a retry.
 */
#include "common/manager/retry_manager.h"
#include "platform/clock.h"
#include "platform/state/state_scope.h"
#include "support/registered.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class RetryManagerTest : public ::testing::Test {
protected:
    RetryCapsule capsule(bool autoRetry) {
        return RetryCapsule{.id = u"searchPageId"_s,
                            .onRetry = [this] { retries.push_back(seconds); },
                            .autoRetry = autoRetry};
    }
    // Advances one second at a time, so each retry is stamped with its second.
    void runFor(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted up before the clock moves, because a retry fires inside advance and reads
            // this value.
            ++seconds;
            clock.advance(1s);
        }
    }

    // Members are destroyed in reverse order, so the scope and its countdowns go before the clock
    // they run on.
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    StateScope scope{std::vector<StateObserver*>{}};
    std::vector<int> retries;
    int seconds = 0;
};

TEST_F(RetryManagerTest, AutomaticRetriesWaitLongerEachTimeUpTo60Seconds) {
    auto watch = scope.watch(retryManagerProvider(capsule(true)));
    EXPECT_EQ(watch.state(), 5);
    runFor(54);
    // Attempt n waits 5n seconds plus the tick that acts: 6, then 6 + 11 = 17, 17 + 16 = 33 and 33
    // + 21 = 54.
    EXPECT_EQ(retries, (std::vector<int>{6, 17, 33, 54}));
    EXPECT_EQ(watch->capsule().attempt, 5);
    EXPECT_EQ(watch.state(), 25);
    // Waits of 25 ... 55 s (each followed by the tick that acts at 0), then 60 s from the
    // eleventh automatic retry on.
    runFor(26 + 31 + 36 + 41 + 46 + 51 + 56);
    EXPECT_EQ(retries.size(), 11u);
    EXPECT_EQ(watch.state(), 60);
    runFor(61);
    EXPECT_EQ(retries.size(), 12u);
    EXPECT_EQ(watch.state(), 60);
}

TEST_F(RetryManagerTest, AManualCountdownStopsAtZeroUntilRetried) {
    auto watch = scope.watch(retryManagerProvider(capsule(false)));
    runFor(5);
    EXPECT_EQ(watch.state(), 0);
    runFor(100);
    EXPECT_TRUE(retries.empty());
    EXPECT_EQ(watch.state(), 0);
    watch->manualRetry();
    // The action runs within the call, so it is stamped 105 without another tick.
    EXPECT_EQ(retries, std::vector<int>{105});
    EXPECT_EQ(watch.state(), 5);
    runFor(3);
    EXPECT_EQ(watch.state(), 2);
    runFor(50);
    EXPECT_EQ(watch.state(), 0);
    EXPECT_EQ(retries.size(), 1u);
}

TEST_F(RetryManagerTest, ManualRetryRestartsAnAutomaticCountdownKeepingTheAttempt) {
    auto watch = scope.watch(retryManagerProvider(capsule(true)));
    runFor(17);  // two automatic retries: attempt 3
    watch->manualRetry();
    EXPECT_EQ(retries, (std::vector<int>{6, 17, 17}));
    // The wait is the first one of 5, not the 15 of attempt 3. The next automatic retry comes at
    // 17 + 6 = 23 and moves on to attempt 4, hence 20.
    EXPECT_EQ(watch.state(), 5);
    EXPECT_EQ(watch->capsule().attempt, 3);
    runFor(6);
    EXPECT_EQ(retries.back(), 23);
    EXPECT_EQ(watch->capsule().attempt, 4);
    EXPECT_EQ(watch.state(), 20);
}

TEST_F(RetryManagerTest, CapsulesWithOneIdShareACountdownThatEndsWithItsLastWatcher) {
    auto first = scope.watch(retryManagerProvider(capsule(true)));
    runFor(2);
    RetryCapsule rebuilt = capsule(true);
    rebuilt.onRetry = [] { FAIL() << "the running countdown keeps its first action"; };
    auto second = scope.watch(retryManagerProvider(rebuilt));
    EXPECT_EQ(&first.manager(), &second.manager());
    // The second watcher joins at 5 - 2 = 3 instead of starting again at 5.
    EXPECT_EQ(second.state(), 3);
    first.reset();
    second.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(scope.contains(retryManagerProvider(capsule(true))));
    runFor(300);
    EXPECT_TRUE(retries.empty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(RetryManagerTest, ARetryThatEndsThePageIsSafe) {
    auto watch = std::make_unique<Watch<RetryManager>>();
    RetryCapsule c = capsule(true);
    c.onRetry = [&watch, this] {
        // Recorded before the reset, which may destroy the countdown and this closure with it.
        retries.push_back(seconds);
        watch.reset();  // the page goes away while the countdown retries
    };
    *watch = scope.watch(retryManagerProvider(c));
    runFor(6);
    EXPECT_EQ(retries, std::vector<int>{6});
    runFor(100);
    EXPECT_EQ(retries, std::vector<int>{6});
    EXPECT_FALSE(scope.contains(retryManagerProvider(c)));
}

}  // namespace
