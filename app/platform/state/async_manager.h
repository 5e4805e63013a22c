#pragma once

#include "platform/completer.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_base.h"
#include "platform/state/state_disposed_exception.h"
#include "platform/state/state_holder.h"

#include <QPointer>

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

class Ref;

// A manager whose state is an AsyncValue<T> computed by a coroutine. Each build sets
// the state to loading (keeping the previous value), runs `build`, and ends in data
// or, when it throws, in error (reported to the scope's observers). A result that
// arrives after the build was replaced or the manager dropped is ignored, and the
// manager object lives until its running build has finished, so `this` stays valid
// inside `build`; the Ref of a replaced build throws StateDisposedException when used.
template <typename T>
class AsyncManager : public StateHolder<AsyncValue<T>> {
public:
    using Value = T;

    // The pending value: completes with the next data or error (at once when the state
    // is not loading). Fails with StateDisposedException when the manager is dropped first.
    Future<T> future() {
        this->ensureBuilt();  // after an invalidation, wait for the new value, not the old one
        const AsyncValue<T>& current = this->state();
        if (!current.isLoading()) {
            Completer<T> ready;
            settle(ready, current);
            return ready.future();
        }
        if (!pending_) pending_.emplace();
        return pending_->future();
    }

    const T* valueOrNull() const {
        return this->hasState() ? this->state().valueOrNull() : nullptr;
    }

protected:
    // Computes the value. Runs at the first read, watch or listen and at every rebuild.
    virtual QCoro::Task<T> build(Ref& ref) = 0;

    void setData(T value) { this->setState(AsyncValue<T>::data(std::move(value))); }
    // Loading, keeping the current value.
    void setLoading(std::optional<double> progress = std::nullopt) {
        setCarrying(AsyncValue<T>::loading(progress));
    }
    // Error, keeping the current value; reported to the observers.
    void setError(std::exception_ptr error, QString trace = {}) {
        setCarrying(AsyncValue<T>::error(std::move(error), std::move(trace)));
    }

    // For operations: awaits work() and makes its value the data, or its failure the
    // error. Returns false, touching nothing, when the manager was deleted meanwhile;
    // the calling coroutine must then return without using `this`.
    template <typename F>
    QCoro::Task<bool> guard(F work) {
        QPointer<QObject> alive(this);
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await work());
        } catch (...) {
            error = std::current_exception();
        }
        if (!alive) co_return false;
        if (error) {
            setError(error);
        } else {
            setData(std::move(*value));
        }
        co_return true;
    }

    void stateChanged(const AsyncValue<T>* previous, const AsyncValue<T>& next) override {
        if (!next.isLoading() && pending_) {
            Completer<T> done = std::move(*pending_);
            pending_.reset();
            settle(done, next);
        }
        if (next.hasError() && (!previous || previous->error() != next.error()))
            this->reportFailure(next.error(), next.trace());
    }

private:
    void setCarrying(AsyncValue<T> next) {
        if (this->hasState()) next = next.withPreviousValue(this->state());
        this->setState(std::move(next));
    }

    static void settle(Completer<T>& completer, const AsyncValue<T>& value) {
        if (value.hasError()) {
            completer.completeError(value.error());
        } else if (const T* v = value.valueOrNull()) {
            completer.complete(*v);
        }
    }

    void performBuild(Ref& ref) final {
        const std::uint64_t generation = ++generation_;
        setLoading();
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(build(ref));
        } catch (...) {
            setError(std::current_exception());
            return;
        }
        ++inFlight_;
        run(this, generation, this->refHandle(), std::move(*task));
    }

    // Holds the build's Ref until its coroutine ends: `build` may use it after a co_await.
    static QCoro::Task<void> run(AsyncManager* self, std::uint64_t generation,
                                 std::shared_ptr<Ref> ref, QCoro::Task<T> task) {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        --self->inFlight_;
        if (self->orphaned_) {
            if (self->inFlight_ == 0) delete self;
            co_return;
        }
        if (generation != self->generation_) co_return;
        if (error) {
            self->setError(error);
        } else {
            self->setData(std::move(*value));
        }
    }

    void abandonBuild() final { ++generation_; }

    void releaseFromScope() final {
        ++generation_;
        if (pending_) {
            Completer<T> dropped = std::move(*pending_);
            pending_.reset();
            dropped.completeError(std::make_exception_ptr(
                StateDisposedException("the manager was disposed before its value arrived")));
        }
        if (inFlight_ > 0) {
            orphaned_ = true;  // deleted when its running builds end
        } else {
            delete this;
        }
    }

    std::optional<Completer<T>> pending_;
    std::uint64_t generation_ = 0;
    int inFlight_ = 0;
    bool orphaned_ = false;
};
