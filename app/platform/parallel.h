#pragma once

#include <QtGlobal>

#include <functional>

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
};
