// The collision passes' step in four and in eight lanes: the same positions to the bit, so that
// a seed plays the same game on every processor.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/Random.h"
#include "engine/navigation/CrowdCollisions.h"
#include "engine/navigation/Lanes.h"

using namespace engine;
using namespace engine::collisions;

TEST(CrowdCollisions, FourAndEightLanesMoveEveryMemberAlike) {
    if (!lanes::eightSupported()) GTEST_SKIP() << "this processor has no AVX";
    // A packed crowd of members (not a whole number of groups) whose neighbours are others at
    // random, the spot far from all past the lists' ends, and two members on top of each other.
    constexpr size_t COUNT = 37;
    Random random(5);
    std::vector<Spot> spots;
    for (size_t k = 0; k < COUNT; ++k)
        spots.push_back(
            {random.range(0.0f, 2.5f), random.range(0.0f, 2.5f), k % 3 == 0 ? 0.3f : 0.5f});
    spots[7] = {spots[3].x, spots[3].z, 0.5f};
    spots.push_back({1e18f, 1e18f, 0.0f});  // far from all
    spots.push_back({0.0f, 0.0f, 0.0f});    // room for reading the far spot's next float
    std::vector<Body> bodies(COUNT);
    std::vector<int> indexOf;
    for (size_t k = 0; k < COUNT; ++k) {
        Body& b = bodies[k];
        b.steerX = random.range(-3.0f, 3.0f);
        b.steerZ = random.range(-3.0f, 3.0f);
        const int listed = random.range(0, DT_CROWDAGENT_MAX_NEIGHBOURS + 1);
        for (int j = 0; j < DT_CROWDAGENT_MAX_NEIGHBOURS; ++j) {
            int other = random.range(0, static_cast<int>(COUNT));
            if (other == static_cast<int>(k)) other = static_cast<int>((k + 1) % COUNT);
            b.neighbours[j] = j < listed ? other : static_cast<int>(COUNT);
        }
        indexOf.push_back(static_cast<int>(COUNT * 3 - k * 2));
    }
    bodies[3].neighbours[0] = 7;
    bodies[7].neighbours[0] = 3;
    const Pass pass{spots.data(), bodies.data(), indexOf.data(), COUNT};

    size_t moved = 0;
    for (size_t first = 0; first < COUNT; first += 8) {
        alignas(32) float x8[WIDEST], z8[WIDEST], r8[WIDEST];
        alignas(32) float x4[WIDEST], z4[WIDEST], r4[WIDEST];
        moveEight(pass, first, x8, z8, r8);
        moveFour(pass, first, x4, z4, r4);
        moveFour(pass, first + 4, x4 + 4, z4 + 4, r4 + 4);
        for (size_t i = 0; i < WIDEST && first + i < COUNT; ++i) {
            const size_t k = first + i;
            EXPECT_EQ(std::memcmp(&x8[i], &x4[i], sizeof(float)), 0) << "member " << k;
            EXPECT_EQ(std::memcmp(&z8[i], &z4[i], sizeof(float)), 0) << "member " << k;
            EXPECT_EQ(r8[i], spots[k].radius);
            if (x8[i] != spots[k].x || z8[i] != spots[k].z) ++moved;
        }
    }
    EXPECT_GT(moved, COUNT / 2);  // the crowd is packed: most members are pushed
}
