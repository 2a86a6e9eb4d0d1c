// The crowd's neighbour search: after a frame, each walking member lists the nearest members
// within its neighbour range, nearest first, however packed or spread out the crowd stands;
// members that search and steer in turns keep their list and their way in between.
#include <gtest/gtest.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMeshBaker.h"

using namespace engine;

namespace {

constexpr float RADIUS = 0.5f;
constexpr float GROUND = 60.0f;  // the ground spans -GROUND..GROUND on both axes

struct Member {
    float x, z;
    float range;  // neighbour range
};

struct NeighbourCase {
    const char* name;
    std::vector<Member> (*layout)(Random& random);
};

// A lattice of rows x columns members 1.2 apart from (x, z), each moved a little at random.
void lattice(Random& random, float x, float z, int rows, int columns, float range,
             std::vector<Member>& members) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            members.push_back({x + 1.2f * static_cast<float>(column) + random.range(-0.08f, 0.08f),
                               z + 1.2f * static_cast<float>(row) + random.range(-0.08f, 0.08f),
                               range});
        }
    }
}

// Close to touching: about eight members within each range.
std::vector<Member> packed(Random& random) {
    std::vector<Member> members;
    lattice(random, -15.0f, -15.0f, 24, 24, 1.65f, members);
    return members;
}

// Ranges of five: about fifty members within each, of which the list keeps six.
std::vector<Member> farSighted(Random& random) {
    std::vector<Member> members;
    lattice(random, -10.0f, -10.0f, 14, 14, 5.0f, members);
    return members;
}

// An exact lattice 1.25 apart: each member has four neighbours at 1.25 and four at the same
// diagonal distance, of which the list keeps the two placed first in the grid (lower rows, then
// lower columns), wherever the search happens to meet them.
std::vector<Member> even(Random&) {
    std::vector<Member> members;
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 12; ++column) {
            members.push_back({-15.0f + 1.25f * static_cast<float>(column),
                               -15.0f + 1.25f * static_cast<float>(row), 1.9f});
        }
    }
    return members;
}

// Clusters in the corners of the ground with two ranges, and lone members on its edges: a grid
// over these bounds needs cells wider than any range.
std::vector<Member> spread(Random& random) {
    std::vector<Member> members;
    const float corners[4][2] = {
        {-58.0f, -58.0f}, {54.0f, -58.0f}, {-58.0f, 54.0f}, {54.0f, 54.0f}};
    for (size_t c = 0; c < 4; ++c) {
        lattice(random, corners[c][0], corners[c][1], 3, 4, c % 2 == 0 ? 1.65f : 3.0f, members);
    }
    members.push_back({-59.0f, 0.0f, 1.65f});
    members.push_back({59.0f, 0.5f, 1.65f});
    return members;
}

// Nearest-first members within `self`'s range, at most the crowd's neighbour count; equally near
// ones in the order they were added (the layouts add them row by row, as the grid orders them).
std::vector<int> expectedNeighbours(const Crowd& crowd, const std::vector<int>& indices, int self) {
    const CrowdAgent& a = *crowd.agent(self);
    std::vector<std::pair<float, int>> near;
    for (const int other : indices) {
        if (other == self) continue;
        const CrowdAgent& b = *crowd.agent(other);
        const float dx = a.npos[0] - b.npos[0], dz = a.npos[2] - b.npos[2];
        const float distSqr = dx * dx + dz * dz;
        if (distSqr <= a.params.collisionQueryRange * a.params.collisionQueryRange) {
            near.emplace_back(distSqr, other);
        }
    }
    std::sort(near.begin(), near.end());
    std::vector<int> result;
    for (size_t i = 0; i < near.size() && i < DT_CROWDAGENT_MAX_NEIGHBOURS; ++i) {
        result.push_back(near[i].second);
    }
    return result;
}

class CrowdNeighbours : public ::testing::TestWithParam<NeighbourCase> {};

// Open ground from -half to half on both axes.
BakedNavMesh bakeGround(float half) {
    NavMeshBuildInput input;
    input.addGroundRectangle(-half, half, -half, half);
    input.cellSize = 0.5f;
    return bakeNavMesh(input);
}

}  // namespace

TEST_P(CrowdNeighbours, EveryMemberListsItsNearestNeighboursWithinRange) {
    const BakedNavMesh baked = bakeGround(GROUND + 1.0f);
    ASSERT_TRUE(baked.mesh) << baked.error;

    Random random(11);
    const std::vector<Member> members = GetParam().layout(random);
    Crowd crowd;
    ASSERT_TRUE(crowd.init(static_cast<int>(members.size()), RADIUS, baked.mesh.get()));
    std::vector<int> indices;
    for (const Member& m : members) {
        dtCrowdAgentParams params{};
        params.radius = RADIUS;
        params.height = 2.0f;
        params.collisionQueryRange = m.range;
        const float at[3] = {m.x, baked.heightBias, m.z};
        indices.push_back(crowd.addAgent(at, params));
        ASSERT_GE(indices.back(), 0);
        ASSERT_EQ(crowd.agent(indices.back())->state, DT_CROWDAGENT_STATE_WALKING);
    }

    // Members without a destination and apart from each other stay where they are.
    crowd.update(1.0f / 60.0f);
    size_t listed = 0;
    for (const int i : indices) {
        const CrowdAgent& a = *crowd.agent(i);
        std::vector<int> found;
        for (int j = 0; j < a.nneis; ++j)
            found.push_back(a.neis[j]);
        EXPECT_EQ(found, expectedNeighbours(crowd, indices, i)) << "member " << i;
        listed += found.size();
    }
    EXPECT_GT(listed, members.size());  // the layouts do put members within each other's range
}

INSTANTIATE_TEST_SUITE_P(Layouts, CrowdNeighbours,
                         ::testing::Values(NeighbourCase{"packed", packed},
                                           NeighbourCase{"farSighted", farSighted},
                                           NeighbourCase{"even", even},
                                           NeighbourCase{"spread", spread}),
                         [](const auto& c) { return std::string(c.param.name); });

// Members that search in turns: on the frame between two searches a member keeps those of its
// last neighbours that are still members within its range, and sees a newcomer at its next
// search. Two members of either turn, each with a neighbour that stays, one that leaves the
// crowd, one that walks out of range and one that joins.
TEST(CrowdNeighboursInTurns, KeepOnlyLiveNeighboursWithinRangeBetweenSearches) {
    const BakedNavMesh baked = bakeGround(20.0f);
    ASSERT_TRUE(baked.mesh) << baked.error;
    Crowd crowd;
    ASSERT_TRUE(crowd.init(16, RADIUS, baked.mesh.get()));
    const auto add = [&](float x, float z, unsigned char flags) {
        dtCrowdAgentParams params{};
        params.radius = 0.3f;
        params.height = 2.0f;
        params.collisionQueryRange = 1.65f;
        params.updateFlags = flags;
        const float at[3] = {x, baked.heightBias, z};
        const int index = crowd.addAgent(at, params);
        EXPECT_GE(index, 0);
        return index;
    };
    const auto neighbours = [&](int index) {
        std::vector<int> found;
        for (int j = 0; j < crowd.agent(index)->nneis; ++j)
            found.push_back(crowd.agent(index)->neis[j]);
        std::sort(found.begin(), found.end());
        return found;
    };
    struct Group {
        int self, stays, leaves, wanders, joins;
    };
    std::vector<Group> groups;
    for (const float z : {-6.0f, 6.0f}) {
        groups.push_back({add(0.0f, z, Crowd::STEERS_IN_TURNS), add(0.9f, z, 0), add(-0.9f, z, 0),
                          add(0.0f, z + 0.9f, 0), -1});
        add(10.0f, z, 0);  // alone, so that the next group's member takes the other turn
    }
    ASSERT_NE(groups[0].self % 2, groups[1].self % 2);  // one of each turn

    crowd.update(1.0f / 60.0f);
    for (const Group& g : groups) {
        EXPECT_EQ(neighbours(g.self), (std::vector<int>{g.stays, g.leaves, g.wanders}));
    }
    for (Group& g : groups)
        g.joins = add(0.0f, crowd.agent(g.self)->npos[2] - 0.9f, 0);
    for (Group& g : groups) {
        crowd.removeAgent(g.leaves);
        crowd.editableAgent(g.wanders)->npos[2] += 3.0f;
    }

    crowd.update(1.0f / 60.0f);
    int searched = 0;
    for (const Group& g : groups) {
        const std::vector<int> found = neighbours(g.self);
        const std::vector<int> kept{g.stays};
        const std::vector<int> fresh{std::min(g.stays, g.joins), std::max(g.stays, g.joins)};
        EXPECT_TRUE(found == kept || found == fresh) << "member " << g.self;
        searched += found == fresh ? 1 : 0;
    }
    EXPECT_EQ(searched, 1);  // the two take turns

    crowd.update(1.0f / 60.0f);
    for (const Group& g : groups) {
        EXPECT_EQ(neighbours(g.self),
                  (std::vector<int>{std::min(g.stays, g.joins), std::max(g.stays, g.joins)}));
    }
}

// Members that steer in turns: each wants a new velocity every frame, and takes it only on the
// frames the crowd said beforehand it would steer (keeping the last one in between); those of
// either turn steer every other frame, one on each frame, a member that does not steer in turns
// every frame, and a newcomer at once whatever its turn.
TEST(CrowdSteeringInTurns, KeepTheWayBetweenTurnsAsForetold) {
    const BakedNavMesh baked = bakeGround(20.0f);
    ASSERT_TRUE(baked.mesh) << baked.error;
    Crowd crowd;
    ASSERT_TRUE(crowd.init(16, RADIUS, baked.mesh.get()));
    const auto add = [&](float x, unsigned char flags) {
        dtCrowdAgentParams params{};
        params.radius = RADIUS;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.collisionQueryRange = 1.5f;
        params.updateFlags = flags;
        const float at[3] = {x, baked.heightBias, 0.0f};
        const int index = crowd.addAgent(at, params);
        EXPECT_GE(index, 0);
        return index;
    };
    // Far apart: none pushes another.
    std::vector<int> members{add(-12.0f, Crowd::STEERS_IN_TURNS),
                             add(-4.0f, Crowd::STEERS_IN_TURNS), add(4.0f, 0)};
    ASSERT_NE(members[0] % 2, members[1] % 2);
    std::vector<int> steered(members.size(), 0);
    for (int frame = 0; frame < 7; ++frame) {
        if (frame == 4) {
            members.push_back(add(12.0f, Crowd::STEERS_IN_TURNS));
            steered.push_back(0);
            EXPECT_TRUE(crowd.steersAtNextUpdate(members.back())) << "a newcomer";
        }
        const float wanted[3] = {0.5f + 0.1f * static_cast<float>(frame), 0.0f, 0.0f};
        std::vector<bool> foretold;
        std::vector<float> before;
        for (const int m : members) {
            crowd.requestMoveVelocity(m, wanted);
            foretold.push_back(crowd.steersAtNextUpdate(m));
            before.push_back(crowd.agent(m)->dvel[0]);
        }
        crowd.update(1.0f / 60.0f);
        for (size_t i = 0; i < members.size(); ++i) {
            const float way = crowd.agent(members[i])->dvel[0];
            EXPECT_EQ(way, foretold[i] ? wanted[0] : before[i])
                << "member " << members[i] << ", frame " << frame;
            steered[i] += foretold[i] ? 1 : 0;
        }
        if (frame > 0) {
            EXPECT_NE(foretold[0], foretold[1]) << "frame " << frame;
        }
    }
    EXPECT_EQ(steered[0], 4);  // the first frame, then every other one
    EXPECT_EQ(steered[1], 4);
    EXPECT_EQ(steered[2], 7);
    EXPECT_EQ(steered[3], 2);
}
