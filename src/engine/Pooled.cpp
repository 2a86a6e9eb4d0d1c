#include "engine/Pooled.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/HugePages.h"

namespace engine::pooled {

BlockPool::BlockPool(size_t size, size_t align)
    : size_(std::max((size + align - 1) / align * align, sizeof(void*))),
      align_(std::max(align, alignof(void*))) {}

BlockPool::~BlockPool() {
    for (void* chunk : chunks_)
        std::free(chunk);
}

void* BlockPool::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (free_ != nullptr) {
        void* block = free_;
        free_ = *static_cast<void**>(block);
        return block;
    }
    if (static_cast<size_t>(end_ - next_) < size_) grow();
    void* block = next_;
    next_ += size_;
    return block;
}

void BlockPool::give(void* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    *static_cast<void**>(block) = free_;
    free_ = block;
}

void BlockPool::grow() {
    // Each chunk twice the last, up to the largest, and always room for one block.
    const size_t bytes = std::max(chunkBytes_, size_ + align_);
    chunkBytes_ = std::min(chunkBytes_ * 2, MAX_CHUNK);
    const size_t rounded = (bytes + align_ - 1) / align_ * align_;
    // (The largest chunks on huge pages: a big scene's objects are read every frame.)
    void* chunk = hugepages::allocate(rounded, align_);
    if (chunk == nullptr) throw std::bad_alloc();
    chunks_.push_back(chunk);
    next_ = static_cast<char*>(chunk);
    end_ = next_ + rounded;
}

}  // namespace engine::pooled
