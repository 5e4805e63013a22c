/*
 * Keeps a retry countdown as its state: build arms a one-second timer, tick lowers the number or
 * fires the retry, and manualRetry retries at once and restarts the count.
 */
#include "common/manager/retry_manager.h"

#include "platform/state/ref.h"

#include <QPointer>

#include <algorithm>

namespace {
constexpr Millis kTick{1000};
}

RetryManager::RetryManager(RetryCapsule capsule)
    : argument_(std::move(capsule)), capsule_(argument_) {}

RetryManager::~RetryManager() = default;

int RetryManager::build(Ref& ref) {
    capsule_ = argument_;
    ref.onDispose([this] { timer_.reset(); });
    startTimer();
    return capsule_.stepSeconds;
}

void RetryManager::startTimer() {
    timer_ = Clock::instance().createTimer();
    timer_->start(
        kTick, [this] { tick(); }, true);
}

void RetryManager::tick() {
    // The tick that reaches 0 only shows it; an automatic retry comes one tick later, so a count
    // from 5 fires on the sixth.
    if (state() >= 1) {
        setState(state() - 1);
        return;
    }
    if (!capsule_.autoRetry) {
        timer_->stop();
        return;
    }
    capsule_ = capsule_.copyWith(capsule_.attempt + 1);
    setState(std::min(capsule_.attempt * capsule_.stepSeconds, capsule_.maxSeconds));
    // The retry may end the page that watches us; touch nothing after it.
    const auto retry = capsule_.onRetry;
    if (retry) retry();
}

void RetryManager::manualRetry() {
    // The retry may destroy this manager, so the guard and the copied callback live on the stack.
    QPointer<RetryManager> self(this);
    const auto retry = capsule_.onRetry;
    if (retry) retry();
    if (!self || !mounted()) return;
    setState(capsule_.stepSeconds);
    startTimer();
}
