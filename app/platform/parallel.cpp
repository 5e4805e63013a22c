/*
 * Splits an index range among short-lived threads while the caller works on the first chunk. An
 * exception from a chunk is kept until the helpers are joined, then rethrown.
 */
#include "platform/parallel.h"

#include <QThread>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int Parallel::chunkCount(qsizetype count, qsizetype minPerChunk) {
    if (count <= 0) return 0;
    // Rounded down so that splitting never makes a chunk smaller than the minimum: 10 items at 4
    // per chunk give 2 chunks, not 3.
    const qsizetype byWork = std::max<qsizetype>(1, count / std::max<qsizetype>(1, minPerChunk));
    return static_cast<int>(std::min<qsizetype>(byWork, std::max(1, QThread::idealThreadCount())));
}

void Parallel::forChunks(qsizetype count, qsizetype minPerChunk,
                         const std::function<void(int, qsizetype, qsizetype)>& work) {
    const int chunks = chunkCount(count, minPerChunk);
    if (chunks == 0) return;
    std::exception_ptr fault;
    std::mutex faultMutex;
    auto run = [&](int chunk) {
        try {
            // Neighbours compute the same boundary, so no gaps: 10 items in 3 chunks give [0,3),
            // [3,6), [6,10).
            work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks);
        } catch (...) {
            std::lock_guard lock(faultMutex);
            if (!fault) fault = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(chunks - 1));
    for (int chunk = 1; chunk < chunks; ++chunk) helpers.emplace_back(run, chunk);
    run(0);
    for (auto& helper : helpers) helper.join();
    if (fault) std::rethrow_exception(fault);
}
