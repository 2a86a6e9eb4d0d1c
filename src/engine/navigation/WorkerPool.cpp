#include "engine/navigation/WorkerPool.h"

#include <algorithm>

namespace engine {

namespace {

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
        const std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        chunks_ = chunks;
        pending_ = chunks - 1;
        ++round_;
    }
    wake_.notify_all();
    work(0, chunkStart(count, chunks, 1), 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

void WorkerPool::serve(int thread) {
    unsigned seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        if (thread >= chunks_) continue;
        const auto* work = work_;
        const size_t begin = chunkStart(count_, chunks_, thread);
        const size_t end = chunkStart(count_, chunks_, thread + 1);
        lock.unlock();
        (*work)(begin, end, thread);
        lock.lock();
        if (--pending_ == 0) done_.notify_one();
    }
}

}  // namespace engine
