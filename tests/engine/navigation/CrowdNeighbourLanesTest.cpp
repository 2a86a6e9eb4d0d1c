// The neighbour search in four and in eight lanes: the same neighbours in the same order, so
// that a seed plays the same game on every processor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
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
    std::vector<int> entryOf;  // by member index (below MAX_INDEX)
    static constexpr int MAX_INDEX = 1000;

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
        entryOf.assign(MAX_INDEX, static_cast<int>(members.size()));
        std::vector<int> cursor(cellStart.begin(), cellStart.end() - 1);
        for (const Seeker& m : members) {
            const auto at = static_cast<size_t>(cursor[static_cast<size_t>(cellOf(m))]++);
            x[at] = m.x;
            y[at] = m.y;
            z[at] = m.z;
            height[at] = m.height;
            index[at] = m.index;
            entryOf[static_cast<size_t>(m.index)] = static_cast<int>(at);
        }
    }
    Grid grid() const {
        return {x.data(),         y.data(), z.data(), height.data(), index.data(), entryOf.data(),
                cellStart.data(), cellSize, 0.0f,     0.0f,          width,        rows};
    }
};

// A packed crowd at random over 4.5 x 3.75 units, some members on a lattice (many exactly as
// near as each other), two on top of each other, a few on a floor above the others and one
// that looks for none but itself (range 0). Member i has index 200 - 2i.
std::vector<Seeker> packedCrowd() {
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
    return members;
}

// Every member within the seeker's range of `members` as laid out, by distance then entry.
std::vector<std::pair<float, int>> byDistanceThenEntry(const std::vector<Seeker>& members,
                                                       const Layout& layout, const Seeker& self) {
    std::vector<std::pair<float, int>> inRange;
    for (const Seeker& m : members) {
        const float dx = self.x - m.x, dz = self.z - m.z, d = dx * dx + dz * dz;
        if (m.index == self.index || d > self.range * self.range ||
            std::abs(self.y - m.y) >= (self.height + m.height) * 0.5f)
            continue;
        inRange.emplace_back(d, layout.entryOf[static_cast<size_t>(m.index)]);
    }
    std::sort(inRange.begin(), inRange.end());
    return inRange;
}

// Whether every search finds the nearest of `inRange` (as byDistanceThenEntry gives them).
void expectTheNearest(const Layout& layout, const Seeker& self,
                      const std::vector<std::pair<float, int>>& inRange) {
    std::vector<Search> searches{searchFour};
    if (lanes::eightSupported()) searches.push_back(searchEight);
    constexpr int FULL = DT_CROWDAGENT_MAX_NEIGHBOURS;
    const int expected = std::min(static_cast<int>(inRange.size()), FULL);
    for (const Search search : searches) {
        int found[FULL];
        ASSERT_EQ(search(layout.grid(), self, found), expected) << "member " << self.index;
        for (int j = 0; j < expected; ++j) {
            EXPECT_EQ(found[j], layout.index[static_cast<size_t>(inRange[j].second)])
                << "member " << self.index << ", range " << self.range << ", place " << j;
        }
    }
}

}  // namespace

TEST(CrowdNeighbourLanes, FourAndEightLanesFindTheSameNeighbours) {
    if (!lanes::eightSupported()) GTEST_SKIP() << "this processor has no AVX";
    const std::vector<Seeker> members = packedCrowd();
    Layout layout;
    layout.build(members);
    const Grid grid = layout.grid();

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

TEST(CrowdNeighbourLanes, TheNeighboursAreTheNearestInRangeByDistanceThenEntry) {
    const std::vector<Seeker> members = packedCrowd();
    Layout layout;
    layout.build(members);
    // By range: as many in range as a list holds or fewer, a few more, and many more.
    int fewInRange = 0, aFewMore = 0, manyMore = 0;
    for (const float range : {0.3f, 0.45f, 0.6f, 0.8f, 1.25f}) {
        for (Seeker self : members) {
            self.range = range;
            const auto inRange = byDistanceThenEntry(members, layout, self);
            (inRange.size() <= DT_CROWDAGENT_MAX_NEIGHBOURS ? fewInRange
             : inRange.size() <= 8                          ? aFewMore
                                                            : manyMore)++;
            expectTheNearest(layout, self, inRange);
        }
    }
    EXPECT_GT(fewInRange, 50);
    EXPECT_GT(aFewMore, 20);
    EXPECT_GT(manyMore, 50);

    // Members exactly as near as each other: four on the diagonals, four on the axes, then one
    // farther, round a seeker; each list then ends among the axes' four.
    for (const int around : {8, 9}) {
        std::vector<Seeker> ring{{2.0f, 0.0f, 2.0f, 2.0f, 0.8f, 0}};
        const float offsets[9][2] = {{0.5f, 0.0f},    {0.0f, -0.5f},    {0.25f, 0.25f},
                                     {-0.5f, 0.0f},   {-0.25f, 0.25f},  {0.0f, 0.5f},
                                     {0.25f, -0.25f}, {-0.25f, -0.25f}, {0.75f, 0.0f}};
        for (int j = 0; j < around; ++j)
            ring.push_back({2.0f + offsets[j][0], 0.0f, 2.0f + offsets[j][1], 2.0f, 0.8f, j + 1});
        Layout small;
        small.build(ring);
        const auto inRange = byDistanceThenEntry(ring, small, ring[0]);
        ASSERT_EQ(inRange.size(), static_cast<size_t>(around));
        expectTheNearest(small, ring[0], inRange);
    }
}

TEST(CrowdNeighbourLanes, TheLastNeighboursBoundTheSearchOnlyWhenAFullListOfThemIsStillNear) {
    const std::vector<Seeker> members = packedCrowd();
    Layout layout;
    layout.build(members);
    constexpr int FULL = DT_CROWDAGENT_MAX_NEIGHBOURS;
    constexpr int LEFT = Layout::MAX_INDEX - 1;  // a member that left, its entry now another's
    std::vector<Search> searches{searchFour};
    if (lanes::eightSupported()) searches.push_back(searchEight);
    int full = 0, short_ = 0;
    for (const Seeker& self : members) {
        int nearest[FULL];
        const int count = searchFour(layout.grid(), self, nearest);
        if (count == 0) continue;
        // Members in range but not among the nearest, members out of range and members on
        // another floor.
        std::vector<int> fartherInRange, outOfRange, aboveOrBelow;
        for (const Seeker& m : members) {
            if (m.index == self.index ||
                std::find(nearest, nearest + count, m.index) != nearest + count)
                continue;
            const float dx = self.x - m.x, dz = self.z - m.z;
            const bool inRange = dx * dx + dz * dz <= self.range * self.range;
            (m.y != self.y ? aboveOrBelow
             : inRange     ? fartherInRange
                           : outOfRange)
                .push_back(m.index);
        }
        ASSERT_GE(outOfRange.size(), static_cast<size_t>(FULL));
        ASSERT_GE(aboveOrBelow.size(), static_cast<size_t>(FULL));
        struct Case {
            const char* what;
            std::vector<int> last;
        };
        std::vector<Case> cases;
        const std::vector<int> found(nearest, nearest + count);
        if (count == FULL) {
            ++full;
            cases = {{"the same list", found},
                     {"the same list reversed", {found.rbegin(), found.rend()}},
                     {"part of the list", {found.begin(), found.begin() + 3}},
                     {"one now out of range", found},
                     {"one now on another floor", found},
                     {"one that left", found}};
            cases[3].last[FULL - 1] = outOfRange[0];
            cases[4].last[FULL - 1] = aboveOrBelow[0];
            cases[5].last[FULL - 1] = LEFT;
            if (!fartherInRange.empty()) {
                cases.push_back({"one farther in range", found});
                cases.back().last[0] = fartherInRange[0];
            }
        } else {
            // Fewer are near than a list holds: a full last list must have some out of reach.
            ++short_;
            cases = {{"those near and some out of range", found},
                     {"those near and some on another floor", found}};
            for (size_t j = 0; cases[0].last.size() < FULL; ++j) {
                cases[0].last.push_back(outOfRange[j]);
                cases[1].last.push_back(aboveOrBelow[j]);
            }
        }
        layout.entryOf[LEFT] = layout.entryOf[static_cast<size_t>(nearest[0])];
        const Grid grid = layout.grid();
        for (const Search search : searches) {
            for (const Case& c : cases) {
                Seeker bounded = self;
                bounded.last = c.last.data();
                bounded.lastCount = static_cast<int>(c.last.size());
                int again[FULL];
                ASSERT_EQ(search(grid, bounded, again), count) << c.what;
                for (int j = 0; j < count; ++j)
                    EXPECT_EQ(again[j], nearest[j]) << c.what << ", member " << self.index;
            }
        }
        layout.entryOf[LEFT] = static_cast<int>(members.size());
    }
    EXPECT_GT(full, 45);
    EXPECT_GT(short_, 5);
}
