#pragma once

#include "platform/completer.h"

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

// Serialises asynchronous work on the UI thread in arrival order: each
// synchronized() call starts only when every earlier one has finished.
class AsyncLock {
public:
    template <typename F>
    auto synchronized(F work) -> decltype(work()) {
        using Task = decltype(work());
        auto previous = tail_;
        Completer<void> mine;
        tail_ = mine.future();
        return run<Task>(std::move(work), std::move(previous), std::move(mine));
    }

    bool isLocked() const { return tail_ && !tail_->isCompleted(); }

private:
    template <typename Task, typename F>
    static Task run(F work, std::optional<Future<void>> previous, Completer<void> mine) {
        if (previous) co_await *previous;
        struct Release {
            Completer<void> c;
            ~Release() { c.complete(); }
        } release{mine};
        co_return co_await work();
    }

    std::optional<Future<void>> tail_;
};
