// Objects made from the pools of their kind: each block is its own, aligned, and lies beside the
// last one of its kind; a freed block is the next one made; and shared and weak pointers to a
// pooled object keep their usual lives.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "engine/Pooled.h"

using namespace engine;

namespace {

struct alignas(32) Wide {
    int value = 0;
    char bytes[40] = {};
};

struct Counted {
    static inline int alive = 0;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
};

}  // namespace

TEST(Pooled, BlocksAreOwnAlignedSideBySideAndReused) {
    pooled::BlockPool pool(sizeof(Wide), alignof(Wide));
    std::vector<void*> blocks;
    std::set<uintptr_t> seen;
    // Enough blocks to need several chunks.
    for (int i = 0; i < 5000; ++i) {
        void* block = pool.take();
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(Wide), 0u);
        ASSERT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(block)).second);
        new (block) Wide{i, {}};
        blocks.push_back(block);
    }
    // Within a chunk, each block follows the last.
    int beside = 0;
    for (size_t i = 1; i < blocks.size(); ++i) {
        beside += static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]) ==
                  static_cast<std::ptrdiff_t>(sizeof(Wide));
    }
    EXPECT_GT(beside, 4900);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(static_cast<Wide*>(blocks[static_cast<size_t>(i)])->value, i);
    // The last freed is the next made.
    pool.give(blocks[10]);
    pool.give(blocks[20]);
    EXPECT_EQ(pool.take(), blocks[20]);
    EXPECT_EQ(pool.take(), blocks[10]);
}

TEST(Pooled, SharedAndWeakPointersKeepTheirLives) {
    std::weak_ptr<Counted> watcher;
    {
        std::shared_ptr<Counted> a = makePooled<Counted>(7);
        std::shared_ptr<Counted> b = a;
        watcher = a;
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(a->value, 7);
        a.reset();
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_FALSE(watcher.expired());
    }
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(watcher.expired());
    // Many at once, freed in any order, each destroyed once.
    std::vector<std::shared_ptr<Counted>> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back(makePooled<Counted>(i));
    EXPECT_EQ(Counted::alive, 3000);
    for (size_t i = 0; i < many.size(); i += 2)
        many[i].reset();
    EXPECT_EQ(Counted::alive, 1500);
    for (int i = 0; i < 1500; ++i)
        many.push_back(makePooled<Counted>(-i));
    many.clear();
    EXPECT_EQ(Counted::alive, 0);
}
