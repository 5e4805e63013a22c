#pragma once

#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/logger.h"

#include <QEventLoop>

#include <exception>
#include <memory>
#include <utility>

#include <qcoro/qcorotask.h>

// Starts a task nobody awaits and logs its failure, under the caller's folder: an unawaited
// QCoro task would swallow the exception.
inline void detachLogged(QCoro::Task<void> task, QString tag,
                         Logger::Where where = Logger::Where::current()) {
    [](QCoro::Task<void> t, QString tag, Logger::Where where) -> QCoro::Task<void> {
        try {
            co_await std::move(t);
        } catch (...) {
            Logger::e(std::current_exception(), tag, {}, true, where);
        }
    }(std::move(task), std::move(tag), where);
}

template <typename T>
void detachLogged(QCoro::Task<T> task, QString tag,
                  Logger::Where where = Logger::Where::current()) {
    [](QCoro::Task<T> t, QString tag, Logger::Where where) -> QCoro::Task<void> {
        try {
            (void)co_await std::move(t);
        } catch (...) {
            Logger::e(std::current_exception(), tag, {}, true, where);
        }
    }(std::move(task), std::move(tag), where);
}

namespace async_detail {

// Runs `task` unawaited and completes `c` with its result or its exception.
template <typename T>
QCoro::Task<void> forward(QCoro::Task<T> task, Completer<T> c) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            c.complete();
        } else {
            c.complete(co_await std::move(task));
        }
    } catch (...) {
        c.completeError(std::current_exception());
    }
}

}  // namespace async_detail

// Turns a task into a Future that completes with its result or its exception.
template <typename T>
Future<T> startFuture(QCoro::Task<T> task) {
    Completer<T> completer;
    async_detail::forward(std::move(task), completer);
    return completer.future();
}

// Bounds an awaited operation: when `limit` runs out first, throws `timeoutError`
// and drops whatever result comes later.
template <typename T, typename E>
QCoro::Task<T> withTimeout(QCoro::Task<T> task, Millis limit, E timeoutError,
                           Clock& clock = Clock::instance()) {
    Completer<T> race;
    auto timer = clock.singleShot(limit, [race, timeoutError]() mutable {
        race.completeError(std::make_exception_ptr(timeoutError));
    });
    async_detail::forward(std::move(task), race);
    if constexpr (std::is_void_v<T>) {
        co_await race.future();
    } else {
        co_return co_await race.future();
    }
}

// Runs the event loop until the task ends; returns its value or rethrows its error.
// For tests and for the few places that must block (never on a path the UI waits on).
template <typename T>
T awaitSync(QCoro::Task<T> task) {
    auto future = startFuture(std::move(task));
    QEventLoop loop;
    Completer<void> stop;
    [](Future<T> f, QEventLoop* l) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await f;
            } else {
                (void)co_await f;
            }
        } catch (...) {
        }
        QMetaObject::invokeMethod(
            l, [l]() { l->quit(); }, Qt::QueuedConnection);
    }(future, &loop);
    if (!future.isCompleted()) loop.exec();
    // The future is complete now; awaiting it again yields value or error at once.
    auto awaiter = future.operator co_await();
    return awaiter.await_resume();
}
