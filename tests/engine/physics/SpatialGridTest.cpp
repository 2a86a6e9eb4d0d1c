// The grid's pairs against a test of every two boxes: the same pairs, each once, whatever the
// cell size, with a crowd that is left out of the cells or without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/physics/SpatialGrid.h"

namespace {

using engine::Bounds;
using engine::SpatialGrid;
using engine::Vector3;
using Pair = std::pair<int32_t, int32_t>;

constexpr uint32_t HORDE = 1, SHOT = 2, WALL = 4;

struct Scene {
    std::vector<Bounds> boxes;
    std::vector<SpatialGrid::Filter> filters;
    std::vector<uint8_t> crowdable;
};

// A horde that meets shots and walls but not itself, shots that meet everything, and a few
// walls (fixed), some of them long enough to cover many cells or to be kept out of cells.
Scene makeScene(int horde, int shots, int walls, uint64_t seed) {
    engine::Random random(seed);
    Scene scene;
    const auto add = [&](float size, float length, SpatialGrid::Filter filter, bool crowdable) {
        const Vector3 at{random.range(-20.0f, 20.0f), random.range(0.0f, 1.0f),
                         random.range(-20.0f, 20.0f)};
        const Vector3 half{size + length, size, size};
        scene.boxes.push_back({at - half, at + half});
        scene.filters.push_back(filter);
        scene.crowdable.push_back(crowdable ? 1 : 0);
    };
    for (int i = 0; i < horde; ++i)
        add(random.range(0.3f, 0.9f), 0.0f, {HORDE, SHOT | WALL, false}, true);
    for (int i = 0; i < shots; ++i)
        add(0.2f, 0.0f, {SHOT, ~0u, false}, true);
    for (int i = 0; i < walls; ++i)
        add(0.5f, random.range(0.0f, 30.0f), {WALL, ~0u, true}, false);
    return scene;
}

std::set<Pair> everyTwo(const Scene& scene) {
    std::set<Pair> pairs;
    for (size_t i = 0; i < scene.boxes.size(); ++i) {
        for (size_t j = i + 1; j < scene.boxes.size(); ++j) {
            if (scene.filters[i].pairsWith(scene.filters[j]) &&
                scene.boxes[i].overlaps(scene.boxes[j])) {
                pairs.insert({static_cast<int32_t>(i), static_cast<int32_t>(j)});
            }
        }
    }
    return pairs;
}

std::vector<Pair> gridPairs(const Scene& scene, float cellSize, bool crowd) {
    SpatialGrid grid;
    grid.setCellSize(cellSize);
    grid.build(scene.boxes, scene.filters,
               crowd ? scene.crowdable : std::vector<uint8_t>(scene.boxes.size(), 0));
    std::vector<Pair> pairs;
    grid.forEachPair([&pairs](int32_t a, int32_t b) { pairs.push_back({a, b}); });
    return pairs;
}

TEST(SpatialGrid, FindsEveryOverlappingPairThatMeetsOnceInAFixedOrder) {
    struct Case {
        int horde, shots, walls;
        float cellSize;
        bool crowd;
    };
    const Case cases[] = {
        {400, 40, 6, 2.0f, true},   // a horde out of the cells
        {400, 40, 6, 2.0f, false},  // the same horde in cells
        {400, 40, 6, 0.25f, true},  // boxes over many cells, walls too long for cells
        {60, 300, 0, 5.0f, true},   // many shots in few wide cells
        {0, 1, 0, 2.0f, true},      // a box alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horde << " in the horde, " << c.shots
                                        << " shots, cells of " << c.cellSize
                                        << (c.crowd ? ", crowd" : ", no crowd"));
        const Scene scene = makeScene(c.horde, c.shots, c.walls, 7);
        const std::vector<Pair> pairs = gridPairs(scene, c.cellSize, c.crowd);
        const std::set<Pair> unique(pairs.begin(), pairs.end());
        EXPECT_EQ(unique.size(), pairs.size()) << "a pair was visited twice";
        EXPECT_EQ(unique, everyTwo(scene));
        EXPECT_EQ(pairs, gridPairs(scene, c.cellSize, c.crowd)) << "the order changed";
    }
}

}  // namespace
