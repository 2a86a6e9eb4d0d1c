// The worker pool hands every item of a loop to exactly one thread, in the same chunks for a
// given count and thread count, through many loops in a row of short and long lengths.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/navigation/WorkerPool.h"

using namespace engine;

TEST(WorkerPool, EveryItemOfEveryLoopRunsOnceInFixedChunks) {
    for (const int threads : {1, 2, 3, 8}) {
        WorkerPool pool(threads);
        ASSERT_EQ(pool.threads(), threads);
        // Lengths below and above the shared minimum, fewer items than threads included.
        for (int loop = 0; loop < 300; ++loop) {
            const size_t count = loop % 3 == 0 ? 5 : WorkerPool::MIN_SHARED_ITEMS + loop * 7;
            std::vector<std::atomic<int>> runs(count);
            std::vector<int> owner(count, -1);
            pool.run(count, [&](size_t begin, size_t end, int thread) {
                for (size_t k = begin; k < end; ++k) {
                    runs[k].fetch_add(1);
                    owner[k] = thread;
                }
            });
            // Thread t takes the t-th of `threads` consecutive parts; short loops run alone.
            const size_t chunks = count < WorkerPool::MIN_SHARED_ITEMS ? 1 : threads;
            for (size_t k = 0; k < count; ++k) {
                ASSERT_EQ(runs[k].load(), 1) << threads << " threads, loop " << loop;
                size_t expected = 0;
                while (count * (expected + 1) / chunks <= k)
                    ++expected;
                ASSERT_EQ(owner[k], static_cast<int>(expected)) << "item " << k;
            }
        }
    }
}
