/*
 * Tests PauseTimer on a manual clock, so that minutes pass at once, with a fake engine that lists
 * its calls and a recorder for changes and messages. settle() follows each advance, because the
 * effects of firing may arrive through the event loop.
 */
#include "player/service/pause_timer.h"
#include "platform/clock.h"
#include "player/fake_player_engine.h"
#include "player/player_change_recorder.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(PauseTimerTest, SetReplaceCancelAndFire) {
    ManualClock clock;
    auto engine = std::make_shared<FakePlayerEngine>();
    PauseTimer timer(engine, &clock);
    PlayerChangeRecorder recorder(timer);

    timer.set(std::nullopt, u"cancelled"_s);  // nothing ran: no message
    timer.set(10min, u"first"_s);
    timer.set(20min, u"second"_s);
    // Here the first timer would have been due, but the second replaced it and still has 10 of its
    // 20 minutes left.
    clock.advance(10min);
    settle();
    EXPECT_TRUE(timer.isRunning());
    timer.set(std::nullopt, u"cancelled"_s);
    // The first Timer(false) comes from the opening set() without a duration: it reports a change
    // even though nothing ran.
    EXPECT_EQ(recorder.events, (QStringList{u"Timer(false)"_s, u"Timer(true)"_s, u"Timer(true)"_s,
                                            u"Timer(false)"_s}));
    EXPECT_EQ(recorder.messages, QStringList{u"text:cancelled"_s});

    recorder.clear();
    timer.set(5min, u"Good night"_s);
    clock.advance(5min);
    settle();
    EXPECT_EQ(recorder.events, (QStringList{u"Timer(true)"_s, u"Timer(false)"_s}));
    EXPECT_EQ(recorder.messages, QStringList{u"text:Good night"_s});
    EXPECT_EQ(engine->calls, QStringList{u"pause"_s});
    EXPECT_FALSE(timer.isRunning());

    // Discarded with the player: it never fires and says nothing.
    recorder.clear();
    engine->calls.clear();
    timer.set(1min, u"late"_s);
    timer.discard();
    clock.advance(2min);
    settle();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_TRUE(engine->calls.isEmpty());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

}  // namespace
