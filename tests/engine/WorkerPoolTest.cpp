// The worker pool hands every item of a loop to exactly one thread, in the same blocks for a
// given count and thread count, through many loops in a row of short and long lengths, awake or
// woken from rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/WorkerPool.h"

using namespace engine;

TEST(WorkerPool, EveryItemOfEveryLoopRunsOnceInFixedBlocks) {
    for (const int threads : {1, 2, 3, 8}) {
        WorkerPool pool(threads);
        ASSERT_EQ(pool.threads(), threads);
        // Lengths below and above the shared minimum, fewer items than threads included.
        for (int loop = 0; loop < 300; ++loop) {
            const size_t count = loop % 3 == 0 ? 5 : WorkerPool::MIN_SHARED_ITEMS + loop * 7;
            std::vector<std::atomic<int>> runs(count);
            std::mutex guard;
            std::vector<std::pair<size_t, size_t>> blocks;
            bool threadInRange = true;
            pool.run(count, [&](size_t begin, size_t end, int thread) {
                for (size_t k = begin; k < end; ++k)
                    runs[k].fetch_add(1);
                const std::lock_guard<std::mutex> lock(guard);
                blocks.emplace_back(begin, end);
                threadInRange = threadInRange && thread >= 0 && thread < threads;
            });
            ASSERT_TRUE(threadInRange);
            for (size_t k = 0; k < count; ++k)
                ASSERT_EQ(runs[k].load(), 1) << threads << " threads, loop " << loop;
            // Block b is the b-th of a few equal parts per thread; short loops run whole.
            const size_t parts = count < WorkerPool::MIN_SHARED_ITEMS || threads == 1
                                     ? 1
                                     : static_cast<size_t>(threads * WorkerPool::BLOCKS_PER_THREAD);
            std::vector<std::pair<size_t, size_t>> expected;
            for (size_t b = 0; b < parts; ++b)
                expected.emplace_back(count * b / parts, count * (b + 1) / parts);
            std::sort(blocks.begin(), blocks.end());
            ASSERT_EQ(blocks, expected) << threads << " threads, loop " << loop;
            // Workers sent to sleep between loops now and then wake for the next one.
            if (loop % 5 == 0) pool.rest();
        }
    }
}
