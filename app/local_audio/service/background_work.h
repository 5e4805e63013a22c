#pragma once

#include "platform/completer.h"

#include <QThreadPool>

#include <exception>
#include <type_traits>
#include <utility>

#include <sys/resource.h>

// Runs blocking work (file listing, tag and file reads) on the shared thread pool and
// hands its value or its exception back to the awaiting coroutine on the UI thread. The
// work must capture copies only and touch no object of the UI thread.
class BackgroundWork {
public:
    template <typename F, typename R = std::invoke_result_t<F&>>
    static Future<R> run(F work) {
        return runOn(*QThreadPool::globalInstance(), std::move(work));
    }

    // The same on one thread of low priority, for checks that should yield to the rest (the
    // music folder compared with the library). A nice value, not the idle class: an idle
    // thread can wait for as long as the processor stays busy.
    template <typename F, typename R = std::invoke_result_t<F&>>
    static Future<R> runLowPriority(F work) {
        return runOn(lowPriorityPool(), [work = std::move(work)]() mutable {
            static thread_local const bool lowered = [] {
                // On Linux the nice value belongs to the calling thread.
                if (lowersPriority()) setpriority(PRIO_PROCESS, 0, 10);
                return true;
            }();
            (void)lowered;
            return work();
        });
    }

    // Off, the low-priority thread runs at normal priority. Tests turn it off before any work
    // starts: they hold the order of the work, which must not wait on a loaded scheduler.
    static void setLowersPriority(bool lowers);
    static bool lowersPriority();

    // Waits until no work of either pool runs (for owners of what the work borrows, as tests).
    static void waitForAll() {
        QThreadPool::globalInstance()->waitForDone();
        lowPriorityPool().waitForDone();
    }

private:
    static QThreadPool& lowPriorityPool() {
        static QThreadPool* pool = [] {
            auto* p = new QThreadPool;  // lives for the process, as the global pool does
            p->setMaxThreadCount(1);
            return p;
        }();
        return *pool;
    }

    template <typename F, typename R = std::invoke_result_t<F&>>
    static Future<R> runOn(QThreadPool& pool, F work) {
        Completer<R> completer;
        pool.start([completer, work = std::move(work)]() mutable {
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
