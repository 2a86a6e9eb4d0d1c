#include "engine/WorkerPool.h"

#include <emmintrin.h>

#include <algorithm>

namespace engine {

namespace {

// Looks at an atomic this many times with a pause in between (a few microseconds), then this
// many more giving the core to any other thread that wants it (a few hundred microseconds on
// an idle machine: the serial stretches between a frame's loops), before sleeping on it:
// waking a sleeping thread takes a system call and, on a virtual machine, tens of
// microseconds, while spinning on pauses alone holds back, on a busy machine, the very
// threads being waited for.
constexpr int PAUSES_BEFORE_YIELDING = 128;
constexpr int YIELDS_BEFORE_SLEEP = 200;

// Start of block `k` of `blocks` over [0, count).
size_t blockStart(size_t count, int blocks, int k) {
    return count * static_cast<size_t>(k) / static_cast<size_t>(blocks);
}

// Waits until `value` no longer holds `old`; answers what it holds then.
template <class T>
T waitWhile(std::atomic<T>& value, T old) {
    for (int spin = 0; spin < PAUSES_BEFORE_YIELDING + YIELDS_BEFORE_SLEEP; ++spin) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        if (spin < PAUSES_BEFORE_YIELDING) {
            _mm_pause();
        } else {
            std::this_thread::yield();
        }
    }
    value.wait(old, std::memory_order_acquire);
    return value.load(std::memory_order_acquire);
}

}  // namespace

int WorkerPool::defaultThreads() {
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                      MAX_DEFAULT_THREADS);
}

WorkerPool::WorkerPool(int threads) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 1; t < threads; ++t)
        workers_.emplace_back([this, t] { serve(t); });
}

WorkerPool::~WorkerPool() {
    stopping_ = true;
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void WorkerPool::run(size_t count, const std::function<void(size_t, size_t, int)>& work) {
    if (count == 0) return;
    if (count < MIN_SHARED_ITEMS || workers_.empty()) {
        work(0, count, 0);
        return;
    }
    work_ = &work;
    count_ = count;
    blocks_ = threads() * BLOCKS_PER_THREAD;
    nextBlock_.store(0, std::memory_order_relaxed);
    // Every worker takes part and reports back, so none can still be reading this loop when
    // the next one is written.
    pending_.store(static_cast<int>(workers_.size()), std::memory_order_relaxed);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    takeBlocks(0);
    for (int left = pending_.load(std::memory_order_acquire); left != 0;)
        left = waitWhile(pending_, left);
}

void WorkerPool::takeBlocks(int thread) {
    for (int k = nextBlock_.fetch_add(1, std::memory_order_relaxed); k < blocks_;
         k = nextBlock_.fetch_add(1, std::memory_order_relaxed)) {
        (*work_)(blockStart(count_, blocks_, k), blockStart(count_, blocks_, k + 1), thread);
    }
}

void WorkerPool::serve(int thread) {
    unsigned seen = 0;
    while (true) {
        seen = waitWhile(round_, seen);
        if (stopping_) return;
        takeBlocks(thread);
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
    }
}

}  // namespace engine
