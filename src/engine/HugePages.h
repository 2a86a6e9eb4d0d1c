#pragma once
// Memory for the large arrays a frame reads from end to end, on huge pages where the system
// lends them.
//
// Thousands of enemies are tens of megabytes, read every frame: on pages of 4 KiB the processor
// keeps the addresses of only a few megabytes of them at once and looks up the rest, page by
// page, as the frame goes on (at 10,000 enemies about a sixteenth of the frame). On pages of
// 2 MiB it keeps them all. Many systems lend such pages only where asked (Linux's transparent
// huge pages in their madvise mode): the world asks for the heap as it grows, and a block of
// 2 MiB or more from allocate() starts on a 2 MiB boundary and asks for its own. Either way the
// memory behaves the same, only faster to reach.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace engine::hugepages {

constexpr size_t PAGE = size_t{2} * 1024 * 1024;  // bytes

// Asks for huge pages under the part of the heap grown since the last call, moving what is
// already there onto them; the first call makes the heap grow in long steps from then on.
// Cheap when the heap has not grown: call it between frames, on the thread that makes the
// scene (the world does, at its start and before each frame).
void adviseHeap();

// At least `bytes` aligned to `align` (a power of two), or null when out of memory; free it
// with std::free. A block of a huge page or more is rounded up to whole huge pages.
void* allocate(size_t bytes, size_t align);

// An array of `count` value-initialised T in such memory, destroyed and freed with it.
template <class T>
class Array {
  public:
    Array() = default;
    ~Array() { reset(); }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    // False when out of memory (the array is then empty).
    bool assign(size_t count) {
        reset();
        void* memory = allocate(count * sizeof(T), alignof(T));
        if (memory == nullptr) return false;
        items_ = static_cast<T*>(memory);
        for (; count_ < count; ++count_)
            new (items_ + count_) T();
        return true;
    }
    void reset() {
        for (size_t i = count_; i > 0; --i)
            items_[i - 1].~T();
        std::free(items_);
        items_ = nullptr;
        count_ = 0;
    }

    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    T* data() { return items_; }
    explicit operator bool() const { return items_ != nullptr; }

  private:
    T* items_ = nullptr;
    size_t count_ = 0;
};

}  // namespace engine::hugepages
