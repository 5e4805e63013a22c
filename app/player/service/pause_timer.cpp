/*
 * Holds one single-shot clock timer at a time; its firing is queued back to this object, where the
 * engine is paused, the timer dropped and both signals sent.
 */
#include "player/service/pause_timer.h"

#include "player/engine/player_engine.h"

#include <QMetaObject>
#include <QPointer>

PauseTimer::PauseTimer(std::shared_ptr<PlayerEngine> engine, Clock* clock, QObject* parent)
    : QObject(parent), engine_(std::move(engine)), clock_(clock ? *clock : Clock::instance()) {}

PauseTimer::~PauseTimer() = default;

void PauseTimer::set(std::optional<Duration> duration, QString text) {
    // Read before the reset, so cancelling when nothing ran sends no message, though `changed`
    // still goes out.
    const bool hadTimer = timer_ != nullptr;
    timer_.reset();
    if (duration) {
        const auto delay = std::chrono::duration_cast<Millis>(*duration);
        QPointer<PauseTimer> self(this);
        timer_ = clock_.singleShot(delay, [self, text]() {
            // Not inside the timer's own callback: firing drops the timer.
            QMetaObject::invokeMethod(
                self,
                [self, text]() {
                    if (self) self->onFired(text);
                },
                Qt::QueuedConnection);
        });
    } else if (hadTimer) {
        Q_EMIT message(PlayerMessage{text, nullptr});
    }
    Q_EMIT changed(TimerChange{timer_ != nullptr});
}

void PauseTimer::onFired(QString text) {
    // A queued firing can arrive after discard() or a cancelling set() dropped the timer; then
    // nothing is paused.
    if (!timer_) return;
    engine_->pause();
    timer_.reset();
    Q_EMIT changed(TimerChange{false});
    Q_EMIT message(PlayerMessage{text, nullptr});
}
