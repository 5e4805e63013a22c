/*
 * Implements time twice behind one interface: a system clock backed by Qt timers, and a manual
 * clock whose timers fire only inside `advance()`. `singleShot()` and `sleep()` are built on
 * `createTimer()`, so they behave the same on both. Manual timers put entries in a list shared
 * with their clock, and `advance()` picks the earliest due entry from it until none is left within
 * the target time.
 */
#include "platform/clock.h"

#include "platform/completer.h"
#include "platform/service_registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

class QtClockTimer : public ClockTimer {
public:
    QtClockTimer() { timer_.setTimerType(Qt::PreciseTimer); }
    void start(Millis interval, std::function<void()> callback, bool repeat) override {
        // Without this, a restarted timer would keep its old connection and run the callback twice
        // per timeout.
        QObject::disconnect(connection_);
        timer_.setSingleShot(!repeat);
        callback_ = std::move(callback);
        connection_ = QObject::connect(&timer_, &QTimer::timeout, [this]() {
            // Copy first: the callback may restart or destroy this timer.
            auto cb = callback_;
            if (cb) cb();
        });
        timer_.start(interval);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    QMetaObject::Connection connection_;
    std::function<void()> callback_;
};

}  // namespace

std::unique_ptr<ClockTimer> Clock::singleShot(Millis delay, std::function<void()> callback) {
    auto timer = createTimer();
    timer->start(delay, std::move(callback), false);
    return timer;
}

QCoro::Task<void> Clock::sleep(Millis delay) {
    Completer<void> done;
    // The timer must stay a named local: it lives in the coroutine frame across the await, while a
    // discarded one would be destroyed at once and never complete `done`.
    auto timer = singleShot(delay, [done]() mutable { done.complete(); });
    co_await done.future();
}

Clock& Clock::instance() {
    // Looked up on each call, so a clock registered later takes over from the system clock.
    if (Clock* registered = ServiceRegistry::instance().peek<Clock>()) return *registered;
    static SystemClock system;
    return system;
}

Millis SystemClock::now() const {
    // Starts counting at the first call, which therefore returns about zero.
    static QElapsedTimer elapsed = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return Millis(elapsed.elapsed());
}

std::unique_ptr<ClockTimer> SystemClock::createTimer() {
    return std::make_unique<QtClockTimer>();
}

struct ManualClock::Entry {
    Millis due{0};
    Millis interval{0};
    bool repeat = false;
    bool active = false;
    std::uint64_t order = 0;
    std::function<void()> callback;
};

class ManualTimer : public ClockTimer {
public:
    explicit ManualTimer(ManualClock* clock) : clock_(clock), timers_(clock->timers_) {
        entry_ = new ManualClock::Entry;
        clock_->timers_->push_back(entry_);
    }
    ~ManualTimer() override {
        // The list holds raw pointers, so the entry must leave it before it is deleted. If the
        // clock is gone, so is the list, and only the delete remains.
        if (const auto v = timers_.lock())
            v->erase(std::remove(v->begin(), v->end(), entry_), v->end());
        delete entry_;
    }
    void start(Millis interval, std::function<void()> callback, bool repeat) override {
        if (timers_.expired()) return;  // its clock is gone: it never fires
        entry_->interval = interval;
        entry_->due = clock_->now_ + interval;
        entry_->repeat = repeat;
        entry_->active = true;
        // Breaks ties between timers due at the same moment: the one started last fires last, and
        // a restart counts as a new start.
        entry_->order = ++clock_->sequence_;
        entry_->callback = std::move(callback);
    }
    void stop() override { entry_->active = false; }
    bool isActive() const override { return entry_->active; }

private:
    ManualClock* clock_;
    std::weak_ptr<std::vector<ManualClock::Entry*>> timers_;
    ManualClock::Entry* entry_;
};

ManualClock::ManualClock() = default;
ManualClock::~ManualClock() = default;

std::unique_ptr<ClockTimer> ManualClock::createTimer() {
    return std::make_unique<ManualTimer>(this);
}

int ManualClock::pendingTimers() const {
    return int(std::count_if(timers_->begin(), timers_->end(), [](Entry* e) { return e->active; }));
}

void ManualClock::advance(Millis delta) {
    const Millis target = now_ + delta;
    // Lets work already queued start its timers while `now_` is still the old time, so they count
    // from there.
    QCoreApplication::processEvents();
    while (true) {
        Entry* next = nullptr;
        for (Entry* e : *timers_) {
            if (!e->active || e->due > target) continue;
            if (!next || e->due < next->due || (e->due == next->due && e->order < next->order))
                next = e;
        }
        if (!next) break;
        now_ = next->due;
        if (next->repeat) {
            // Rescheduled before the callback runs, so a restart inside it wins. With an interval
            // of 10 ms, advancing from 0 to 25 fires at 10 and 20 and leaves `due` at 30. The 1 ms
            // minimum keeps a zero interval from looping forever.
            next->due += std::max(next->interval, Millis(1));
        } else {
            next->active = false;
        }
        auto cb = next->callback;  // the callback may destroy the timer
        if (cb) cb();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    now_ = target;
    QCoreApplication::processEvents();
}
