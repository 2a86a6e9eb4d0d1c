#include "engine/navigation/WorkerPool.h"

#include <algorithm>

namespace engine {

namespace {

// Threads look again this many times (yielding the core in between) before they sleep: the
// loops of one frame follow each other closely, and waking a sleeping thread costs more.
constexpr int SPINS_BEFORE_SLEEP = 200;

// Chunk `k` of `chunks` over [0, count).
size_t chunkStart(size_t count, int chunks, int k) {
    return count * static_cast<size_t>(k) / static_cast<size_t>(chunks);
}

}  // namespace

WorkerPool::WorkerPool(int threads) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 1; t < threads; ++t)
        workers_.emplace_back([this, t] { serve(t); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        round_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void WorkerPool::run(size_t count, const std::function<void(size_t, size_t, int)>& work) {
    if (count == 0) return;
    const int chunks =
        count < MIN_SHARED_ITEMS ? 1 : std::min<int>(threads(), static_cast<int>(count));
    if (chunks == 1) {
        work(0, count, 0);
        return;
    }
    {
        // The loop is published by the new round, under the lock so that no sleeper misses it.
        const std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        chunks_ = chunks;
        pending_.store(chunks - 1, std::memory_order_relaxed);
        round_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    work(0, chunkStart(count, chunks, 1), 0);
    for (int spin = 0; spin < SPINS_BEFORE_SLEEP; ++spin) {
        if (pending_.load(std::memory_order_acquire) == 0) return;
        std::this_thread::yield();
    }
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_.load(std::memory_order_acquire) == 0; });
}

void WorkerPool::serve(int thread) {
    unsigned seen = 0;
    while (true) {
        unsigned round = round_.load(std::memory_order_acquire);
        for (int spin = 0; spin < SPINS_BEFORE_SLEEP && round == seen; ++spin) {
            std::this_thread::yield();
            round = round_.load(std::memory_order_acquire);
        }
        if (round == seen) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return round_.load(std::memory_order_acquire) != seen; });
        }
        const std::function<void(size_t, size_t, int)>* work;
        size_t count;
        int chunks;
        {
            // The round and its loop together: a thread left out of one round may only get
            // here once the next has begun.
            const std::lock_guard lock(mutex_);
            if (stopping_) return;
            seen = round_.load(std::memory_order_relaxed);
            work = work_;
            count = count_;
            chunks = chunks_;
        }
        if (thread >= chunks) continue;
        (*work)(chunkStart(count, chunks, thread), chunkStart(count, chunks, thread + 1), thread);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            const std::lock_guard lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace engine
