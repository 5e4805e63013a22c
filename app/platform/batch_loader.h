#pragma once

#include "platform/async.h"
#include "platform/completer.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include <qcoro/qcorotask.h>

// Gathers the keys asked for during one event-loop turn and fetches them with one call when
// the loop turns: a grid whose cells each ask for their own row while it paints costs one
// query, not one per cell. Every caller gets its own key's value, V{} for a key the fetch left
// out; a fetch that fails fails the callers of that turn. The pending fetch holds what it
// needs, so the owner may be dropped meanwhile.
template <typename K, typename V>
class BatchLoader {
public:
    using Fetch = std::function<QCoro::Task<QHash<K, V>>(QList<K>)>;

    // With a `chunk`, a turn's keys are fetched that many at a time, and each part's callers
    // get their values as soon as it is read, while the rest is still being read.
    explicit BatchLoader(Fetch fetch, int chunk = 0) : state_(std::make_shared<State>()) {
        state_->fetch = std::move(fetch);
        state_->chunk = chunk;
    }

    QCoro::Task<V> load(K key) { return toTask(enqueue(state_, std::move(key))); }

private:
    struct State {
        Fetch fetch;
        int chunk = 0;
        QMutex mutex;
        QList<K> keys;
        QHash<K, Completer<V>> waiting;
    };

    static Future<V> enqueue(const std::shared_ptr<State>& state, K key) {
        QMutexLocker lock(&state->mutex);
        if (auto it = state->waiting.constFind(key); it != state->waiting.cend())
            return it->future();
        const bool first = state->waiting.isEmpty();
        Completer<V> completer;
        Future<V> future = completer.future();
        state->keys.append(key);
        state->waiting.insert(std::move(key), std::move(completer));
        if (first) {
            // Queued behind what this turn already posted (the paint's other cells included).
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [state] { flush(state); }, Qt::QueuedConnection);
        }
        return future;
    }

    static void flush(const std::shared_ptr<State>& state) {
        QList<K> keys;
        QHash<K, Completer<V>> waiting;
        {
            QMutexLocker lock(&state->mutex);
            keys.swap(state->keys);
            waiting.swap(state->waiting);
        }
        const qsizetype chunk = state->chunk > 0 ? state->chunk : qMax<qsizetype>(1, keys.size());
        for (qsizetype start = 0; start < keys.size(); start += chunk) {
            QList<K> part = keys.mid(start, chunk);
            QHash<K, Completer<V>> callers;
            for (const K& key : part) callers.insert(key, waiting.value(key));
            // All parts are started now: they queue behind each other where they are read.
            detachLogged(fetchPart(state, std::move(part), std::move(callers)),
                         QStringLiteral("BatchLoader"));
        }
    }

    static QCoro::Task<void> fetchPart(std::shared_ptr<State> state, QList<K> keys,
                                       QHash<K, Completer<V>> callers) {
        std::exception_ptr error;
        QHash<K, V> values;
        try {
            auto fetching = state->fetch(keys);
            values = co_await std::move(fetching);
        } catch (...) {
            error = std::current_exception();
        }
        for (auto it = callers.begin(); it != callers.end(); ++it) {
            if (error) {
                it->completeError(error);
            } else {
                it->complete(values.value(it.key()));
            }
        }
    }

    std::shared_ptr<State> state_;
};
