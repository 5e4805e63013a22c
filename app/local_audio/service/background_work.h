#pragma once

#include "platform/completer.h"

#include <QThreadPool>

#include <exception>
#include <type_traits>
#include <utility>

// Runs blocking work (file listing, tag and file reads) on the shared thread pool and
// hands its value or its exception back to the awaiting coroutine on the UI thread. The
// work must capture copies only and touch no object of the UI thread.
class BackgroundWork {
public:
    template <typename F, typename R = std::invoke_result_t<F&>>
    static Future<R> run(F work) {
        Completer<R> completer;
        QThreadPool::globalInstance()->start([completer, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                    completer.complete();
                } else {
                    completer.complete(work());
                }
            } catch (...) {
                completer.completeError(std::current_exception());
            }
        });
        return completer.future();
    }
};
