#include "extensions/ref_x.h"
#include "platform/state/state_scope.h"
#include "support/registered.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

void nextTurn() {
    QCoreApplication::processEvents();
}

int builds = 0;

class AlbumNameManager : public StateManager<QString> {
public:
    explicit AlbumNameManager(int albumId) : albumId_(albumId) {}

protected:
    QString build(Ref& ref) override {
        ++builds;
        RefX::cacheFor(ref, 10s);
        return u"album "_s + QString::number(albumId_);
    }

private:
    int albumId_;
};
const Family<AlbumNameManager, int> findAlbumNameManagerProvider{"findAlbumNameManagerProvider",
                                                                 Lifetime::autoDispose};

struct DisposalCounter : StateObserver {
    int disposed = 0;
    void didDispose(const ProviderBase&) override { ++disposed; }
};

class CacheForTest : public ::testing::Test {
protected:
    ManualClock clock;  // declared first: outlives the scope and its timers
    Registered<Clock> clockRegistration{clock};
    DisposalCounter observer;
    void SetUp() override { builds = 0; }
};

TEST_F(CacheForTest, KeptForTheDurationAfterTheLastWatcherThenDropped) {
    StateScope scope{{&observer}};
    const auto album = findAlbumNameManagerProvider(7);
    auto w = scope.watch(album);
    EXPECT_EQ(clock.pendingTimers(), 0);  // watched: no timer runs
    w.reset();
    nextTurn();
    EXPECT_EQ(clock.pendingTimers(), 1);

    clock.advance(9s);
    EXPECT_TRUE(scope.contains(album));
    w = scope.watch(album);  // back within 10 s: kept, timer cancelled
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(w.state(), u"album 7"_s);
    EXPECT_EQ(builds, 1);

    w.reset();
    clock.advance(9s);
    EXPECT_TRUE(scope.contains(album));
    clock.advance(1s);  // 10 s unwatched: dropped
    EXPECT_FALSE(scope.contains(album));
    EXPECT_EQ(observer.disposed, 1);

    w = scope.watch(album);  // the next watch builds it again
    EXPECT_EQ(builds, 2);
}

TEST_F(CacheForTest, DisposalAndRebuildCancelTheTimer) {
    {
        StateScope scope{{&observer}};
        { auto w = scope.watch(findAlbumNameManagerProvider(1)); }
        nextTurn();
        EXPECT_EQ(clock.pendingTimers(), 1);
        // A rebuild tears the old keep-alive down; the new build starts its own wait.
        scope.invalidate(findAlbumNameManagerProvider(1));
        EXPECT_EQ(clock.pendingTimers(), 0);
        nextTurn();
        EXPECT_FALSE(
            scope.contains(findAlbumNameManagerProvider(1)));  // unwatched and no link left

        { auto w = scope.watch(findAlbumNameManagerProvider(2)); }
        nextTurn();
        EXPECT_EQ(clock.pendingTimers(), 1);
    }
    EXPECT_EQ(clock.pendingTimers(), 0);  // the scope's end cancelled it
    clock.advance(20s);
}

}  // namespace
