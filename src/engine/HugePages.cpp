#include "engine/HugePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace engine::hugepages {

namespace {

// The heap grows by at least this much at a time, bytes: the part a new step adds is then
// mostly untouched when it is advised.
constexpr size_t HEAP_STEP = size_t{32} * 1024 * 1024;

// Linux 6.1 and later: turn the pages of a range into huge ones now (older systems refuse it).
#ifdef MADV_COLLAPSE
constexpr int COLLAPSE = MADV_COLLAPSE;
#else
constexpr int COLLAPSE = 25;
#endif

uintptr_t roundUp(uintptr_t v) {
    return (v + PAGE - 1) / PAGE * PAGE;
}
uintptr_t roundDown(uintptr_t v) {
    return v / PAGE * PAGE;
}

}  // namespace

void adviseHeap() {
    static uintptr_t advised = [] {
#ifdef M_TOP_PAD
        mallopt(M_TOP_PAD, static_cast<int>(HEAP_STEP));
#endif
        return reinterpret_cast<uintptr_t>(sbrk(0));
    }();
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t from = roundUp(advised), to = roundDown(end);
    if (to <= from) return;
    // Hints only: without huge pages (or either call) the heap stays on ordinary pages. What
    // the frame that grew the heap already put there is moved onto huge pages at once; the
    // rest takes them as it is first used.
    void* start = reinterpret_cast<void*>(from);
    madvise(start, to - from, MADV_HUGEPAGE);
    madvise(start, to - from, COLLAPSE);
    advised = to;
}

void* allocate(size_t bytes, size_t align) {
    if (bytes < PAGE) {
        const size_t rounded = std::max(align, (bytes + align - 1) / align * align);
        return std::aligned_alloc(align, rounded);
    }
    const size_t rounded = (bytes + PAGE - 1) / PAGE * PAGE;
    void* memory = std::aligned_alloc(std::max(align, PAGE), rounded);
    if (memory != nullptr) madvise(memory, rounded, MADV_HUGEPAGE);  // a hint, as above
    return memory;
}

}  // namespace engine::hugepages
