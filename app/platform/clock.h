#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

using Millis = std::chrono::milliseconds;

// A timer made by a Clock. Destroying it stops it.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    // Fires `callback` after `interval`, once or every interval. Restarting replaces
    // the previous schedule.
    virtual void start(Millis interval, std::function<void()> callback, bool repeat = false) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Time as the application sees it. Production uses QTimer and the monotonic clock;
// tests use ManualClock so keep-alive times, countdowns and time-outs run without sleeping.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary start.
    virtual Millis now() const = 0;
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    // Fires once after `delay`; the returned timer cancels it when destroyed or stopped.
    std::unique_ptr<ClockTimer> singleShot(Millis delay, std::function<void()> callback);
    // Completes after `delay`.
    QCoro::Task<void> sleep(Millis delay);

    // The clock registered in the service registry (tests register a ManualClock), else the
    // system clock.
    static Clock& instance();
};

class SystemClock : public Clock {
public:
    Millis now() const override;
    std::unique_ptr<ClockTimer> createTimer() override;
};

// A clock whose time moves only when told to.
class ManualClock : public Clock {
public:
    ManualClock();
    ~ManualClock() override;

    Millis now() const override { return now_; }
    std::unique_ptr<ClockTimer> createTimer() override;

    // Moves time forward, firing every due timer in time order (a repeating timer
    // fires once per elapsed interval). Queued events are processed after each firing,
    // so coroutines resumed by a timer run before the next one fires.
    void advance(Millis delta);
    int pendingTimers() const;

private:
    friend class ManualTimer;
    struct Entry;
    Millis now_{0};
    std::uint64_t sequence_ = 0;
    // Shared with the timers: a timer may outlive its clock (a coroutine resumed after a
    // test ended), and then only its own entry goes.
    std::shared_ptr<std::vector<Entry*>> timers_ = std::make_shared<std::vector<Entry*>>();
};
