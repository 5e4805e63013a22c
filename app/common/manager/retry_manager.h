#pragma once

#include "common/data/retry_capsule.h"
#include "platform/clock.h"
#include "platform/state/family.h"
#include "platform/state/state_manager.h"

#include <memory>

// The countdown behind an error body: the seconds until the next retry. It starts at 5 and
// goes down once a second; at 0 an automatic capsule retries by itself and waits
// attempt x 5 seconds (at most 60) for the next one, while a manual one stops until
// manualRetry. Timers come from Clock::instance().
class RetryManager : public StateManager<int> {
public:
    explicit RetryManager(RetryCapsule capsule);
    ~RetryManager() override;

    // The retry the user asks for: retries now and counts down from 5 again. The attempt
    // number is left as it is.
    void manualRetry();
    // The capsule in force (its attempt grows with every automatic retry).
    const RetryCapsule& capsule() const { return capsule_; }

protected:
    int build(Ref& ref) override;

private:
    void startTimer();
    void tick();

    const RetryCapsule argument_;
    RetryCapsule capsule_;
    std::unique_ptr<ClockTimer> timer_;
};

// One countdown per capsule id: a page rebuilt with a new capsule object of the same id finds
// the running countdown (and keeps the first capsule's retry action).
inline const Family<RetryManager, RetryCapsule> retryManagerProvider{
    "retryManagerProvider",
    Lifetime::autoDispose,
    {.key = [](const RetryCapsule& c) { return FamilyKey(c.id); },
     .print = [](const RetryCapsule& c) { return c.toString(); }}};
