// The neighbour search in four and in eight lanes: the same neighbours in the same order, so
// that a seed plays the same game on every processor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Random.h"
#include "engine/navigation/CrowdNeighbours.h"
#include "engine/navigation/Lanes.h"

using namespace engine;
using namespace engine::neighbours;

namespace {

// Members in cells of a grid, sorted by cell row by row as the crowd's grid keeps them.
struct Layout {
    float cellSize = 0.75f;
    int width = 6, rows = 5;
    std::vector<float> x, y, z, height;
    std::vector<int> index, cellStart;

    void build(const std::vector<Seeker>& members) {
        const auto cellOf = [this](const Seeker& m) {
            const int cx = std::min(static_cast<int>(m.x / cellSize), width - 1);
            const int cz = std::min(static_cast<int>(m.z / cellSize), rows - 1);
            return cz * width + cx;
        };
        cellStart.assign(static_cast<size_t>(width * rows) + 1, 0);
        for (const Seeker& m : members)
            ++cellStart[static_cast<size_t>(cellOf(m)) + 1];
        for (size_t c = 1; c < cellStart.size(); ++c)
            cellStart[c] += cellStart[c - 1];
        const size_t places = members.size() + WIDEST;
        x.assign(places, std::numeric_limits<float>::max());
        y.assign(places, 0.0f);
        z.assign(places, 0.0f);
        height.assign(places, 0.0f);
        index.assign(places, -1);
        std::vector<int> cursor(cellStart.begin(), cellStart.end() - 1);
        for (const Seeker& m : members) {
            const auto at = static_cast<size_t>(cursor[static_cast<size_t>(cellOf(m))]++);
            x[at] = m.x;
            y[at] = m.y;
            z[at] = m.z;
            height[at] = m.height;
            index[at] = m.index;
        }
    }
    Grid grid() const {
        return {x.data(), y.data(), z.data(), height.data(), index.data(), cellStart.data(),
                cellSize, 0.0f,     0.0f,     width,         rows};
    }
};

}  // namespace

TEST(CrowdNeighbourLanes, FourAndEightLanesFindTheSameNeighbours) {
    if (!lanes::eightSupported()) GTEST_SKIP() << "this processor has no AVX";
    // A packed crowd at random over 4.5 x 3.75 units, some members on a lattice (many exactly as
    // near as each other), two on top of each other, a few on a floor above the others and one
    // that looks for none but itself (range 0).
    Random random(11);
    std::vector<Seeker> members;
    for (int i = 0; i < 90; ++i) {
        const bool onLattice = i % 3 == 0;
        const float x = onLattice ? 0.25f * static_cast<float>(i % 18) : random.range(0.0f, 4.5f);
        const float z = onLattice ? 0.5f * static_cast<float>(i / 18) : random.range(0.0f, 3.75f);
        const float y = i % 11 == 0 ? 3.0f : 0.0f;
        members.push_back({x, y, z, 2.0f, i % 7 == 0 ? 1.5f : 1.25f, 200 - 2 * i});
    }
    members[40].x = members[41].x;
    members[40].z = members[41].z;
    members[5].range = 0.0f;
    Layout layout;
    layout.build(members);
    const Grid grid = layout.grid();

    // (Member i has index 200 - 2i.)
    const auto distSqr = [&members](const Seeker& self, int index) {
        const Seeker& other = members[static_cast<size_t>((200 - index) / 2)];
        const float dx = self.x - other.x, dz = self.z - other.z;
        return dx * dx + dz * dz;
    };
    int full = 0, ties = 0;
    for (const Seeker& self : members) {
        int four[DT_CROWDAGENT_MAX_NEIGHBOURS], eight[DT_CROWDAGENT_MAX_NEIGHBOURS];
        const int found = searchFour(grid, self, four);
        ASSERT_EQ(searchEight(grid, self, eight), found) << "member " << self.index;
        for (int j = 0; j < found; ++j) {
            EXPECT_EQ(eight[j], four[j]) << "member " << self.index << ", place " << j;
            EXPECT_NE(four[j], self.index);
            if (j > 0 && distSqr(self, four[j]) == distSqr(self, four[j - 1])) ++ties;
        }
        if (found == DT_CROWDAGENT_MAX_NEIGHBOURS) ++full;
    }
    EXPECT_GT(full, 45) << "the crowd is packed: most lists are full";
    EXPECT_GT(ties, 10) << "members as near as each other are ordered alike";
}
