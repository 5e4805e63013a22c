#pragma once

#include "platform/completer.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <type_traits>

#include <qcoro/qcorotask.h>

// Owns one object on a thread of its own and runs posted jobs against it, one at a
// time, in the order they were posted. Callers co_await the result on the UI thread.
// The object is created and destroyed on the worker thread.
template <typename T>
class SingleThreadExecutor {
public:
    // `factory` runs on the worker thread as the first job.
    explicit SingleThreadExecutor(std::function<std::unique_ptr<T>()> factory,
                                  const QString& threadName = QString()) {
        thread_ = new QThread;
        if (!threadName.isEmpty()) thread_->setObjectName(threadName);
        context_ = new QObject;
        context_->moveToThread(thread_);
        thread_->start();
        QMetaObject::invokeMethod(
            context_,
            [this, factory = std::move(factory)]() {
                try {
                    object_ = factory();
                } catch (...) {
                    createError_ = std::current_exception();
                }
            },
            Qt::QueuedConnection);
    }

    ~SingleThreadExecutor() { shutdown(); }

    // Finishes the jobs already posted, destroys the object on its thread and stops it.
    void shutdown() {
        if (!thread_) return;
        QMetaObject::invokeMethod(
            context_,
            [this]() {
                object_.reset();
                delete context_;
                context_ = nullptr;
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }

    // Posts `job(T&)`; its result or exception is handed back to the awaiting coroutine.
    template <typename F, typename R = std::invoke_result_t<F, T&>>
    QCoro::Task<R> run(F job) {
        co_return co_await post(std::move(job));
    }

    template <typename F, typename R = std::invoke_result_t<F, T&>>
    Future<R> post(F job) {
        Completer<R> completer;
        if (!thread_) {
            completer.completeError(
                std::make_exception_ptr(std::runtime_error("executor is shut down")));
            return completer.future();
        }
        QMetaObject::invokeMethod(
            context_,
            [this, completer, job = std::move(job)]() mutable {
                try {
                    if (createError_) std::rethrow_exception(createError_);
                    if (!object_) throw std::runtime_error("executor object was not created");
                    if constexpr (std::is_void_v<R>) {
                        job(*object_);
                        completer.complete();
                    } else {
                        completer.complete(job(*object_));
                    }
                } catch (...) {
                    completer.completeError(std::current_exception());
                }
            },
            Qt::QueuedConnection);
        return completer.future();
    }

    QThread* thread() const { return thread_; }

private:
    QThread* thread_ = nullptr;
    QObject* context_ = nullptr;
    std::unique_ptr<T> object_;
    std::exception_ptr createError_;
};
