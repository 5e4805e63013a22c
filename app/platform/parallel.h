#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>
#include <vector>

// Data-parallel work on the calling thread plus short-lived helper threads, for large
// in-memory batches (record building, sort keys) where a thread pool hop would not pay.
class Parallel {
public:
    // How many ranges forChunks makes: one per core at most, each at least `minPerChunk`.
    static int chunkCount(qsizetype count, qsizetype minPerChunk);

    // Splits [0, count) into chunkCount() consecutive ranges and runs `work(chunk, begin, end)`
    // for each, the first on the calling thread; returns when all are done and rethrows the
    // first exception.
    static void forChunks(
        qsizetype count, qsizetype minPerChunk,
        const std::function<void(int chunk, qsizetype begin, qsizetype end)>& work);

    // A list made over [0, count) by forChunks: `fill(part, begin, end)` appends the items of
    // its range to `part`, and the parts are joined in order.
    template <typename T, typename Fill>
    static QList<T> collect(qsizetype count, qsizetype minPerChunk, const Fill& fill) {
        auto parts = std::vector<QList<T>>(size_t(chunkCount(count, minPerChunk)));
        forChunks(count, minPerChunk, [&](int chunk, qsizetype begin, qsizetype end) {
            QList<T> part;  // filled here and stored once: list headers share cache lines
            part.reserve(end - begin);
            fill(part, begin, end);
            parts[size_t(chunk)] = std::move(part);
        });
        QList<T> all;
        all.reserve(count);
        for (QList<T>& part : parts) all.append(std::move(part));
        return all;
    }
};
