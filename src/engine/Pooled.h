#pragma once
// Scene objects and components made from pools of their own kind.
//
// A big scene is thousands of enemies of one object and eight components each. Made one by one
// from the general heap, an enemy's pieces lie together and the same piece of the next enemy
// lies a few kilobytes on, so a loop over one kind of component (the agents, the colliders, the
// controllers) reads a line or two of every page of the scene. From a pool per kind, the pieces
// of one kind lie side by side, and such a loop reads a few pages end to end.
//
// A pool hands out blocks of one size from chunks that grow as it does (up to MAX_CHUNK bytes)
// and takes freed blocks back for the next one made; its memory is kept as long as the pool (the
// pools of the kinds last until the program ends).
// Pools are shared by every thread, behind a lock (objects are made and freed on the main
// thread, so it is never contended). Under the address sanitizer each object comes from the
// heap, so that it still catches a use after free.

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace pooled {

class BlockPool {
  public:
    BlockPool(size_t size, size_t align);
    // Frees every chunk: no block may be in use.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* take();
    void give(void* block);

  private:
    static constexpr size_t FIRST_CHUNK = 4096;           // bytes
    static constexpr size_t MAX_CHUNK = 2 * 1024 * 1024;  // bytes

    void grow();

    size_t size_, align_;
    std::mutex mutex_;
    void* free_ = nullptr;  // freed blocks, each holding the next
    char* next_ = nullptr;  // the unused rest of the newest chunk
    char* end_ = nullptr;
    size_t chunkBytes_ = FIRST_CHUNK;
    std::vector<void*> chunks_;
};

// The one pool of blocks of type T, never destroyed: objects freed while the program ends still
// find it.
template <class T>
BlockPool& poolOf() {
    static BlockPool* pool = new BlockPool(sizeof(T), alignof(T));
    return *pool;
}

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool HEAP_ONLY = true;
#else
inline constexpr bool HEAP_ONLY = false;
#endif

// One object at a time from the pool of T; larger requests from the heap.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}

    T* allocate(size_t n) {
        if (HEAP_ONLY || n != 1) return std::allocator<T>().allocate(n);
        return static_cast<T*>(poolOf<T>().take());
    }
    void deallocate(T* p, size_t n) {
        if (HEAP_ONLY || n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        poolOf<T>().give(p);
    }
    template <class U>
    bool operator==(const Allocator<U>&) const {
        return true;
    }
};

}  // namespace pooled

// A shared T made in the pool of its kind (the object and its count in one block).
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
    return std::allocate_shared<T>(pooled::Allocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
