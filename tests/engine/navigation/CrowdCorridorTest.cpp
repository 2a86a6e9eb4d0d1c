// A crowd member's corridor keeps its first and last polygons beside Detour's path: after every
// change of the path they are the ones Detour's own corridor, changed the same way, answers.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/CrowdCorridor.h"
#include "engine/navigation/NavMeshBaker.h"

using namespace engine;

namespace {

constexpr int MAX_PATH = 256;

// A ground with a row of boxes across it, so that a path from one side to the other crosses
// many polygons and bends round the boxes.
BakedNavMesh bakeCourse() {
    NavMeshBuildInput input;
    input.addGroundRectangle(-20.0f, 20.0f, -20.0f, 20.0f);
    for (float x = -14.0f; x <= 14.0f; x += 7.0f)
        input.addObstacle({x, 1.0f, 0.0f}, {4.0f, 2.0f, 1.0f});
    return bakeNavMesh(input);
}

// Both corridors, changed alike.
struct Pair {
    CrowdCorridor kept;
    dtPathCorridor detour;
};

}  // namespace

TEST(CrowdCorridor, ItsEndsAreDetoursAfterEveryChangeOfThePath) {
    const BakedNavMesh baked = bakeCourse();
    ASSERT_TRUE(baked.mesh) << baked.error;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    ASSERT_NE(query, nullptr);
    ASSERT_FALSE(dtStatusFailed(query->init(baked.mesh.get(), 2048)));
    const dtQueryFilter filter;
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    const auto nearest = [&](float x, float z, float* point) {
        const float at[3] = {x, baked.heightBias, z};
        dtPolyRef ref = 0;
        query->findNearestPoly(at, extents, &filter, &ref, point);
        return ref;
    };

    Pair pair;
    ASSERT_TRUE(pair.kept.init(MAX_PATH));
    ASSERT_TRUE(pair.detour.init(MAX_PATH));
    float start[3], end[3];
    const dtPolyRef startRef = nearest(-17.0f, -15.0f, start);
    const dtPolyRef endRef = nearest(16.0f, 15.0f, end);
    ASSERT_NE(startRef, 0u);
    ASSERT_NE(endRef, 0u);
    std::vector<dtPolyRef> path(MAX_PATH);
    int count = 0;
    query->findPath(startRef, endRef, start, end, &filter, path.data(), &count, MAX_PATH);
    ASSERT_GT(count, 3);

    const auto both = [&](const std::function<void(CrowdCorridor&)>& kept,
                          const std::function<void(dtPathCorridor&)>& detour) {
        kept(pair.kept);
        detour(pair.detour);
    };
    const auto resetAtStart = [&] {
        both([&](CrowdCorridor& c) { c.reset(startRef, start); },
             [&](dtPathCorridor& c) { c.reset(startRef, start); });
    };
    const auto setPath = [&] {
        both([&](CrowdCorridor& c) { c.setCorridor(end, path.data(), count); },
             [&](dtPathCorridor& c) { c.setCorridor(end, path.data(), count); });
    };
    // Each step sets the path, walks a way along it, moves its target, shortcuts or tidies it.
    struct Step {
        std::string name;
        std::function<void()> apply;
    };
    const float ahead[3] = {-2.0f, 0.0f, -6.0f};
    const float movedTarget[3] = {16.0f, 0.0f, 4.0f};
    const std::vector<Step> steps = {
        {"reset", resetAtStart},
        {"set", setPath},
        {"move position",
         [&] {
             // Eight steps along the straight line to a point short of the boxes.
             for (int i = 1; i <= 8; ++i) {
                 const float t = static_cast<float>(i) / 8.0f;
                 const float to[3] = {start[0] + (ahead[0] - start[0]) * t, start[1],
                                      start[2] + (ahead[2] - start[2]) * t};
                 both([&](CrowdCorridor& c) { c.movePosition(to, query, &filter); },
                      [&](dtPathCorridor& c) { c.movePosition(to, query, &filter); });
             }
         }},
        {"move target",
         [&] {
             both([&](CrowdCorridor& c) { c.moveTargetPosition(movedTarget, query, &filter); },
                  [&](dtPathCorridor& c) { c.moveTargetPosition(movedTarget, query, &filter); });
         }},
        {"shortcut in sight",
         [&] {
             both([&](CrowdCorridor& c) { c.optimizePathVisibility(end, 30.0f, query, &filter); },
                  [&](dtPathCorridor& c) { c.optimizePathVisibility(end, 30.0f, query, &filter); });
         }},
        {"tidy",
         [&] {
             setPath();
             both([&](CrowdCorridor& c) { c.optimizePathTopology(query, &filter); },
                  [&](dtPathCorridor& c) { c.optimizePathTopology(query, &filter); });
         }},
    };
    for (const Step& step : steps) {
        step.apply();
        SCOPED_TRACE(step.name);
        EXPECT_EQ(pair.kept.getPathCount(), pair.detour.getPathCount());
        EXPECT_EQ(pair.kept.getFirstPoly(), pair.detour.getFirstPoly());
        EXPECT_EQ(pair.kept.getLastPoly(), pair.detour.getLastPoly());
    }
    dtFreeNavMeshQuery(query);
}
