// Memory offered for huge pages: blocks aligned and whole whatever their size, arrays that make
// and destroy each item once, and a heap advised as it grows that keeps what it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/HugePages.h"

using namespace engine;

namespace {

struct Counted {
    static inline int made = 0, destroyed = 0;
    Counted() { ++made; }
    ~Counted() { ++destroyed; }
    int value = 7;
};

}  // namespace

TEST(HugePages, BlocksAreAlignedAndWhole) {
    struct Case {
        size_t bytes, align, expectedAlign;
    };
    const Case cases[] = {{1, 8, 8},
                          {1000, 64, 64},
                          {hugepages::PAGE - 1, 64, 64},
                          {hugepages::PAGE, 64, hugepages::PAGE},
                          {3 * hugepages::PAGE + 5, 16, hugepages::PAGE}};
    for (const Case& c : cases) {
        auto* block = static_cast<unsigned char*>(hugepages::allocate(c.bytes, c.align));
        ASSERT_NE(block, nullptr) << c.bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.expectedAlign, 0u) << c.bytes;
        std::memset(block, 0xA5, c.bytes);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[c.bytes - 1], 0xA5);
        std::free(block);
    }
}

TEST(HugePages, ArraysMakeAndDestroyEachItemOnce) {
    Counted::made = Counted::destroyed = 0;
    {
        hugepages::Array<Counted> items;
        EXPECT_FALSE(items);
        // Large enough for huge pages.
        const size_t count = hugepages::PAGE / sizeof(Counted) + 3;
        ASSERT_TRUE(items.assign(count));
        EXPECT_EQ(Counted::made, static_cast<int>(count));
        EXPECT_EQ(items[count - 1].value, 7);
        ASSERT_TRUE(items.assign(5));  // the old items go first
        EXPECT_EQ(Counted::destroyed, static_cast<int>(count));
        hugepages::Array<int> zeros;
        ASSERT_TRUE(zeros.assign(1000));
        for (size_t i = 0; i < 1000; ++i)
            ASSERT_EQ(zeros[i], 0);
    }
    EXPECT_EQ(Counted::destroyed, Counted::made);
}

TEST(HugePages, TheAdvisedHeapKeepsWhatItHolds) {
    hugepages::adviseHeap();
    // Megabytes of small blocks (from the heap), advised and moved onto huge pages.
    std::vector<std::unique_ptr<uint32_t[]>> blocks;
    for (uint32_t b = 0; b < 4096; ++b) {
        blocks.emplace_back(new uint32_t[1024]);
        for (uint32_t i = 0; i < 1024; ++i)
            blocks.back()[i] = b * 1024 + i;
    }
    hugepages::adviseHeap();
    for (uint32_t b = 0; b < 4096; ++b)
        for (uint32_t i = 0; i < 1024; ++i)
            ASSERT_EQ(blocks[b][i], b * 1024 + i);
}
