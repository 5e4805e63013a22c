#pragma once

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

#include <chrono>

// Processes events until `done` holds; false once `limit` passed without it. The limit only
// bounds a failing test: a passing one returns as soon as the condition holds.
template <typename F>
bool waitUntil(F&& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs what is already queued, and what that queues in turn, without waiting for time to
// pass: posted events, continuations, zero-time timers and deferred deletes. For work that
// needs time (a timer, a thread, a socket) wait on its result with waitUntil instead.
inline void settle() {
    for (int i = 0; i < 30; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Settles, then waits until no animation under `root` runs: a picture of it shows where the
// animations end.
inline bool settleAnimations(const QObject& root,
                             std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    settle();
    return waitUntil(
        [&root] {
            for (const auto* animation : root.findChildren<QAbstractAnimation*>())
                if (animation->state() == QAbstractAnimation::Running) return false;
            return true;
        },
        limit);
}
