#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace completer_detail {

// Waiters are resumed on the UI thread in a later event-loop turn, never inside
// complete(): completing from a worker thread or from inside a callback stays safe.
inline void resumeLater(std::coroutine_handle<> handle) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [handle]() { handle.resume(); }, Qt::QueuedConnection);
}

template <typename T>
struct Storage {
    std::optional<T> value;
};
template <>
struct Storage<void> {};

template <typename T>
struct State {
    QMutex mutex;
    bool done = false;
    Storage<T> storage;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish() {
        std::vector<std::coroutine_handle<>> toResume;
        toResume.swap(waiters);
        for (auto h : toResume) resumeLater(h);
    }
};

}  // namespace completer_detail

// The awaitable side of a Completer. Any number of coroutines may await it, and it
// may be awaited after it completed. Copyable; all copies share one state.
template <typename T>
class Future {
public:
    explicit Future(std::shared_ptr<completer_detail::State<T>> state) : state_(std::move(state)) {}

    bool isCompleted() const {
        QMutexLocker lock(&state_->mutex);
        return state_->done;
    }

    struct Awaiter {
        std::shared_ptr<completer_detail::State<T>> state;
        bool await_ready() const {
            QMutexLocker lock(&state->mutex);
            return state->done;
        }
        bool await_suspend(std::coroutine_handle<> h) {
            QMutexLocker lock(&state->mutex);
            if (state->done) return false;
            state->waiters.push_back(h);
            return true;
        }
        T await_resume() {
            QMutexLocker lock(&state->mutex);
            if (state->error) std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>) return *state->storage.value;
        }
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<completer_detail::State<T>> state_;
};

// A one-shot result that is set by hand and awaited by coroutines. Completing it a
// second time is ignored, so a late result after a time-out is simply dropped.
template <typename T>
class Completer {
public:
    Completer() : state_(std::make_shared<completer_detail::State<T>>()) {}

    template <typename U = T>
    requires(!std::is_void_v<U>) bool complete(U value) {
        QMutexLocker lock(&state_->mutex);
        if (state_->done) return false;
        state_->storage.value.emplace(std::move(value));
        state_->done = true;
        state_->finish();
        return true;
    }

    template <typename U = T>
    requires std::is_void_v<U>
    bool complete() {
        QMutexLocker lock(&state_->mutex);
        if (state_->done) return false;
        state_->done = true;
        state_->finish();
        return true;
    }

    bool completeError(std::exception_ptr error) {
        QMutexLocker lock(&state_->mutex);
        if (state_->done) return false;
        state_->error = std::move(error);
        state_->done = true;
        state_->finish();
        return true;
    }

    bool isCompleted() const {
        QMutexLocker lock(&state_->mutex);
        return state_->done;
    }

    Future<T> future() const { return Future<T>(state_); }

private:
    std::shared_ptr<completer_detail::State<T>> state_;
};

// Wraps a Future as a Task, for APIs that return tasks.
template <typename T>
QCoro::Task<T> toTask(Future<T> future) {
    co_return co_await future;
}
template <>
inline QCoro::Task<void> toTask(Future<void> future) {
    co_await future;
}
