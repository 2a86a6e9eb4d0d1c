#include "engine/WorkerPool.h"

#include <emmintrin.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// Looks at an atomic this many times with a pause in between (a few microseconds), then
// keeps looking, giving the core to any other thread that wants it, for this long, before
// sleeping on it: waking a sleeping thread takes a system call and, on a virtual machine, up
// to a hundred microseconds or more, while spinning on pauses alone holds back, on a busy
// machine, the very threads being waited for. The time covers the longest serial stretch
// between a frame's loops (the components' updates, about 1.5 ms with 10,000 enemies), so that
// the workers are awake for every loop of a frame; rest() sends them to sleep at once.
constexpr int PAUSES_BEFORE_YIELDING = 128;
constexpr auto YIELDING_BEFORE_SLEEP = std::chrono::milliseconds(3);

// The caller waits for a loop's blocks without ever resting.
const std::atomic<bool> NEVER_RESTING{false};

// The fields of the loop word: its number, its blocks, the next block to take.
constexpr int LOOP_SHIFT = 32;
constexpr int BLOCKS_SHIFT = 16;
constexpr uint64_t FIELD_MASK = 0xffff;

// Start of block `k` of `blocks` over [0, count).
size_t blockStart(size_t count, int blocks, int k) {
    return count * static_cast<size_t>(k) / static_cast<size_t>(blocks);
}

// Waits until `value` no longer holds `old`; answers what it holds then. Sleeps without
// spinning further once `resting` is set.
template <class T>
T waitWhile(std::atomic<T>& value, T old, const std::atomic<bool>& resting) {
    for (int spin = 0; spin < PAUSES_BEFORE_YIELDING; ++spin) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        _mm_pause();
    }
    const auto until = std::chrono::steady_clock::now() + YIELDING_BEFORE_SLEEP;
    while (!resting.load(std::memory_order_relaxed)) {
        const T now = value.load(std::memory_order_acquire);
        if (now != old) return now;
        std::this_thread::yield();
        if (std::chrono::steady_clock::now() >= until) break;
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
    const auto blocks = static_cast<uint64_t>(threads() * BLOCKS_PER_THREAD);
    blocksDone_.store(0, std::memory_order_relaxed);
    resting_.store(false, std::memory_order_relaxed);
    const uint64_t number = (loop_.load(std::memory_order_relaxed) >> LOOP_SHIFT) + 1;
    loop_.store(number << LOOP_SHIFT | blocks << BLOCKS_SHIFT, std::memory_order_release);
    round_.fetch_add(1, std::memory_order_release);
    round_.notify_all();
    takeBlocks(0);
    // (A worker that is still asleep now wakes to find nothing left.)
    const auto all = static_cast<int>(blocks);
    for (int done = blocksDone_.load(std::memory_order_acquire); done != all;)
        done = waitWhile(blocksDone_, done, NEVER_RESTING);
}

void WorkerPool::rest() {
    resting_.store(true, std::memory_order_relaxed);
}

void WorkerPool::takeBlocks(int thread) {
    uint64_t loop = loop_.load(std::memory_order_acquire);
    while (true) {
        const uint64_t next = loop & FIELD_MASK;
        const uint64_t blocks = (loop >> BLOCKS_SHIFT) & FIELD_MASK;
        if (next >= blocks) return;
        // Fails, and looks again, when another thread took the block or a new loop began.
        if (!loop_.compare_exchange_weak(loop, loop + 1, std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
            continue;
        }
        // The loop cannot end before this block does: its work and count are still current.
        const auto k = static_cast<int>(next), all = static_cast<int>(blocks);
        (*work_)(blockStart(count_, all, k), blockStart(count_, all, k + 1), thread);
        if (blocksDone_.fetch_add(1, std::memory_order_acq_rel) + 1 == all) {
            blocksDone_.notify_one();
            return;
        }
        loop = loop_.load(std::memory_order_acquire);
    }
}

void WorkerPool::serve(int thread) {
    unsigned seen = 0;
    while (true) {
        seen = waitWhile(round_, seen, resting_);
        if (stopping_) return;
        takeBlocks(thread);
    }
}

}  // namespace engine
