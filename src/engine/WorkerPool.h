#pragma once
// A fixed set of worker threads that share loops over many independent items with the calling
// thread. Each call splits its items into a few contiguous blocks per thread, always the same way
// for a given count and thread count, and the threads take the blocks in turn as they come free
// (a thread woken late, or one with costlier items, holds no one back). Work that writes only
// its own item's results therefore gives the same results whatever the number of threads and
// whichever thread runs a block.
//
// A pool of one thread (or a loop of few items) runs on the calling thread alone.
//
// Waiting: the loops of a frame follow each other within a millisecond or two, and waking a
// sleeping thread can take longer than a loop, so threads wait awake (pausing, then yielding
// the core) for a few milliseconds and then sleep until woken; rest() sends them to sleep at
// once, for a stretch without loops.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
  public:
    // Loops shorter than this run on the calling thread: waking the workers costs more.
    static constexpr size_t MIN_SHARED_ITEMS = 256;

    // The default size: one thread per core, at most this many.
    static constexpr int MAX_DEFAULT_THREADS = 8;
    static int defaultThreads();

    // `threads` counts the calling thread; 0 sizes the pool from the processor's cores.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Blocks a loop is split into, per thread.
    static constexpr int BLOCKS_PER_THREAD = 4;

    // Calls work(begin, end, thread) for consecutive blocks covering [0, count), `thread` in
    // [0, threads()) being the one running the block, and returns once every block is done.
    // Not re-entrant.
    void run(size_t count, const std::function<void(size_t, size_t, int)>& work);

    // Sends the workers to sleep now rather than after a while of waiting for the next loop:
    // for a stretch without loops in which the cores are better left to others (drawing).
    void rest();

  private:
    void serve(int thread);
    // Runs blocks of the current loop on `thread` until none is left.
    void takeBlocks(int thread);

    std::vector<std::thread> workers_;
    // The current loop, written before its blocks are handed out; read by a thread only once
    // it has taken one of them, while the caller waits for that block.
    const std::function<void(size_t, size_t, int)>* work_ = nullptr;
    size_t count_ = 0;
    std::atomic<bool> stopping_{false};  // (a worker woken late reads it as the pool ends)
    // The current loop's number, its blocks and the first block not yet taken, in one word, so
    // that a thread that takes a block takes it of the loop it looked at: a thread woken late
    // finds a later loop, or none, and the caller waits for the blocks alone, not for every
    // thread to wake.
    std::atomic<uint64_t> loop_{0};
    std::atomic<int> blocksDone_{0};  // of the current loop
    std::atomic<unsigned> round_{0};  // counts the loops handed out; sleeping workers wait on it
    std::atomic<bool> resting_{false};  // since rest(), until the next loop
};

}  // namespace engine
