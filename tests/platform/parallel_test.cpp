/*
 * Checks that Parallel splits a range into chunks that together visit each index once, and that an
 * exception from a chunk reaches the caller only after the other chunks have ended.
 */
#include "platform/parallel.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

TEST(Parallel, ChunksCoverTheRangeOnceInOrderAndRethrowTheFirstError) {
    const int cores = std::max(1, QThread::idealThreadCount());
    EXPECT_EQ(Parallel::chunkCount(0, 10), 0);
    // Five items are below the minimum of ten and still get one chunk; a million would allow
    // 100000 chunks, but the number of cores limits them.
    EXPECT_EQ(Parallel::chunkCount(5, 10), 1);
    EXPECT_EQ(Parallel::chunkCount(1000000, 10), cores);

    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(37), qsizetype(100003)}) {
        // Atomic, as chunks may run at the same time.
        std::vector<std::atomic<int>> visits(static_cast<size_t>(count));
        std::mutex mutex;
        std::vector<std::pair<qsizetype, qsizetype>> ranges(
            size_t(Parallel::chunkCount(count, 16)));
        std::set<int> seen;
        Parallel::forChunks(count, 16, [&](int chunk, qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i) ++visits[size_t(i)];
            std::lock_guard lock(mutex);
            ranges[size_t(chunk)] = {begin, end};
            seen.insert(chunk);
        });
        EXPECT_EQ(seen.size(), ranges.size()) << count;
        for (const auto& v : visits) ASSERT_EQ(v.load(), 1) << count;
        // Each chunk must begin where the one before it ended.
        for (size_t r = 1; r < ranges.size(); ++r) EXPECT_EQ(ranges[r].first, ranges[r - 1].second);
    }

    std::atomic<int> finished{0};
    EXPECT_THROW(Parallel::forChunks(1000, 1,
                                     [&](int chunk, qsizetype, qsizetype) {
                                         if (chunk == 0) throw std::runtime_error("chunk failed");
                                         ++finished;
                                     }),
                 std::runtime_error);
    // Every other chunk still ran to its end before the error came back.
    EXPECT_EQ(finished.load(), Parallel::chunkCount(1000, 1) - 1);
}

}  // namespace
