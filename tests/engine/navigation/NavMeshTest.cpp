// Baking the navigation mesh from ground and boxes, nearest points, destinations the mesh does
// not cover, and re-baking under walking agents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"

using namespace engine;

namespace {

// World time per step in seconds; a loop of n * 60 frames therefore simulates n seconds.
constexpr double FRAME = 1.0 / 60;

// Leaves y out, so a small height difference between an agent and the mesh does not count as
// distance.
float groundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct NearestCase {
    const char* name;
    bool clockwise;     // winding of the ground triangles as seen from above
    float boxRotation;  // degrees; a 1 x 2 x 10 box at (10, 0, 0), long along z unturned
    Vector3 point;      // asked for
    Vector3 expected;   // nearest mesh point
    // Applies to x and z; the height has a fixed tolerance of its own. It is tight where the asked
    // point already lies over the mesh and loose where the mesh's border decides the answer.
    float tolerance;
};

class NavMeshNearest : public ::testing::TestWithParam<NearestCase> {};

}  // namespace

TEST_P(NavMeshNearest, TheMeshCoversTheGroundAroundBoxesWithTheAgentRadiusKeptClear) {
    const NearestCase& c = GetParam();
    NavMeshBuildInput input;
    // A 40 x 40 ground from two triangles in the winding the case asks for.
    const Vector3 a{-20, 0, -20}, b{20, 0, -20}, d{20, 0, 20}, e{-20, 0, 20};
    // Both branches cover the same square, split along the diagonal from a to d; just the order of
    // the corners differs, and the expected mesh is the same.
    if (c.clockwise) {
        input.addGroundTriangle(a, e, d);
        input.addGroundTriangle(a, d, b);
    } else {
        input.addGroundTriangle(a, b, d);
        input.addGroundTriangle(a, d, e);
    }
    // Unturned, the box covers x 9.5 to 10.5 and z -5 to 5, so half a unit of clearance puts the
    // border at x = 9.0. Turned by 90 degrees it covers z -0.5 to 0.5 instead: the border is at z
    // = 1.0 at the closest, and the case accepts 1.0 to 1.6.
    input.addObstacle({10, 1, 0}, {1, 2, 10}, c.boxRotation);
    World world;
    Navigation& navigation = world.system<Navigation>();
    ASSERT_TRUE(navigation.buildNavMesh(input));
    EXPECT_GT(navigation.polygonCount(), 0);

    const std::optional<Vector3> nearest = navigation.nearestPoint(c.point);
    // Has to stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(nearest.has_value());
    EXPECT_NEAR(nearest->x, c.expected.x, c.tolerance);
    EXPECT_NEAR(nearest->y, c.expected.y, 0.05f) << "on the ground, not above it";
    EXPECT_NEAR(nearest->z, c.expected.z, c.tolerance);
}

// The mesh keeps the agent radius (0.5) clear of boxes and of the ground's edge; cells of 0.3
// and the outline's simplification widen that margin by up to about half a unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavMeshNearest,
    ::testing::Values(
        NearestCase{"openGround", false, 0.0f, {0, 0, 5}, {0, 0, 5}, 0.01f},
        NearestCase{"clockwiseGroundIsWalkableToo", true, 0.0f, {0, 0, 5}, {0, 0, 5}, 0.01f},
        NearestCase{"insideTheBoxToItsNearSide", false, 0.0f, {9.8f, 0, 2}, {9.0f, 0, 2}, 0.3f},
        NearestCase{"besideTheBoxUntouched", false, 0.0f, {8.5f, 0, 2}, {8.5f, 0, 2}, 0.01f},
        NearestCase{"aTurnedBoxLiesAlongX", false, 90.0f, {8, 0, 0.2f}, {8, 0, 1.3f}, 0.3f},
        NearestCase{"offTheGroundToItsEdge", false, 0.0f, {26, 0, 3}, {19.25f, 0, 3}, 0.3f},
        NearestCase{"aboveTheGroundDownToIt", false, 0.0f, {-4, 1.5f, -4}, {-4, 0, -4}, 0.01f}),
    [](const auto& param) { return std::string(param.param.name); });

namespace {

// Collects the engine log for one test and restores it however the test ends.
struct LogCapture {
    std::vector<std::string> lines;
    // Member initialisers run before the constructor's body, so this reads the setting before
    // logging is switched on.
    bool wasEnabled = Log::enabled();
    LogCapture() {
        Log::setEnabled(true);
        // The sink holds the address of this object, so the capture must stay where it is for as
        // long as the sink is set.
        Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        // Detached before the members are destroyed; a later log line would otherwise be appended
        // to a vector that is gone.
        Log::setSink(nullptr);
        Log::setEnabled(wasEnabled);
    }
    // A copy's destructor would detach the sink while the original is still collecting.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

}  // namespace

TEST(NavMesh, AFailedBuildKeepsTheMeshInUse) {
    LogCapture log;
    World world;
    Navigation& navigation = world.system<Navigation>();
    NavMeshBuildInput ground;
    ground.addGroundRectangle(-10, 10, -10, 10);
    ASSERT_TRUE(navigation.buildNavMesh(ground));
    const int polygons = navigation.polygonCount();

    NavMeshBuildInput nothing;
    // An obstacle without any ground: the input is not empty, yet it offers nothing to walk on, so
    // the build has to refuse it.
    nothing.obstacles.push_back({{0, 1, 0}, {2, 2, 2}, 0.0f});
    EXPECT_FALSE(navigation.buildNavMesh(nothing));
    EXPECT_TRUE(navigation.hasNavMesh());
    EXPECT_EQ(navigation.polygonCount(), polygons);
    EXPECT_TRUE(navigation.nearestPoint({3, 0, 3}).has_value());
    // The capture began before the first build, so a count of one also shows that the successful
    // build logged nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Navigation - navigation mesh not built: no ground triangles");
}

namespace {

struct UnreachableCase {
    const char* name;
    Vector3 destination;
    bool meshNear;  // false: nothing walkable within reach of the destination
};

class NavMeshUnreachable : public ::testing::TestWithParam<UnreachableCase> {};

}  // namespace

// Walks for 15 seconds, then compares the agent's place with what nearestPoint gives for the same
// destination, so the expected stop comes from the mesh itself and not from numbers in the table.
TEST_P(NavMeshUnreachable, AnAgentSentWhereTheMeshDoesNotReachStopsAtTheNearestPoint) {
    World world;
    Navigation& navigation = world.system<Navigation>();
    NavMeshBuildInput input;
    input.addGroundRectangle(-20, 20, -20, 20);
    input.addObstacle({8, 1, 0}, {4, 2, 4});
    ASSERT_TRUE(navigation.buildNavMesh(input));
    GameObject* o = world.createObject("agent");
    o->transform().setPosition({-10, 0, 1});
    auto* agent = o->addComponent<NavMeshAgent>();
    agent->setStoppingDistance(0.1f);
    agent->setDestination(GetParam().destination);
    for (int f = 0; f < 15 * 60; ++f)
        world.step(FRAME);

    const std::optional<Vector3> nearest = navigation.nearestPoint(GetParam().destination);
    ASSERT_EQ(nearest.has_value(), GetParam().meshNear);
    // With no mesh near the destination the fallback is the starting position, so the same check
    // then demands that the agent has not moved away.
    EXPECT_LE(groundDistance(o->transform().position(), nearest.value_or(Vector3{-10, 0, 1})), 0.1f)
        << "walks to the nearest point, or stays where it is when there is none";
    EXPECT_LE(agent->remainingDistance(), 0.1f);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f) << "it stands there";
}

// The box covers x 6 to 10 and z -2 to 2, so from (7.5, 1) the face at z = 2 is nearest, 1 unit
// away against 1.5 for the face at x = 6. The point off the ground lies 10 units past the edge and
// must still find the mesh; the far one lies 280 past it and must not.
INSTANTIATE_TEST_SUITE_P(Cases, NavMeshUnreachable,
                         ::testing::Values(UnreachableCase{"insideABox", {7.5f, 0, 1}, true},
                                           UnreachableCase{"offTheGround", {30, 0, -5}, true},
                                           UnreachableCase{"highAbove", {0, 6, 6}, true},
                                           UnreachableCase{"farAway", {0, 0, 300}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(NavMesh, RebakingUnderWalkingAgentsKeepsTheirDestinationsAndRoutesThemAroundNewBoxes) {
    World world;
    Navigation& navigation = world.system<Navigation>();
    // An agent enabled before any mesh exists joins the crowd once there is one.
    GameObject* early = world.createObject("early");
    early->transform().setPosition({-12, 0, 3});
    auto* first = early->addComponent<NavMeshAgent>();
    first->setDestination({12, 0, 3});
    // Without a mesh the distance is reported as infinite, not zero, so a waiting agent cannot be
    // mistaken for one that has arrived.
    EXPECT_FALSE(first->isOnNavMesh());
    EXPECT_EQ(first->remainingDistance(), NavMeshAgent::INFINITE_DISTANCE);

    NavMeshBuildInput input;
    input.addGroundRectangle(-20, 20, -20, 20);
    ASSERT_TRUE(navigation.buildNavMesh(input));
    // No step has run since the build, so buildNavMesh itself must have placed the waiting agent.
    EXPECT_TRUE(first->isOnNavMesh());
    GameObject* late = world.createObject("late");
    late->transform().setPosition({-12, 0, -3});
    auto* second = late->addComponent<NavMeshAgent>();
    second->setDestination({12, 0, -3});
    for (int f = 0; f < 60; ++f)
        world.step(FRAME);

    // A wall across both paths appears while they walk.
    input.addObstacle({0, 1, 0}, {2, 2, 16});
    ASSERT_TRUE(navigation.buildNavMesh(input));
    for (int f = 0; f < 20 * 60; ++f) {
        world.step(FRAME);
        for (const GameObject* o : {early, late}) {
            const Vector3 p = o->transform().position();
            // The wall covers x -1 to 1 and z -8 to 8. A clearance of 0.5 keeps agent centres
            // outside 1.5 and 8.5; the check allows 0.2 less, and runs after each step so that a
            // brief cut through the wall is noticed too.
            ASSERT_FALSE(std::abs(p.x) < 1.3f && std::abs(p.z) < 8.3f)
                << o->name() << " walked into the wall at frame " << f;
        }
    }
    // Neither destination was set again after the second build, so arriving shows that both
    // outlived the change of mesh.
    EXPECT_LE(groundDistance(early->transform().position(), {12, 0, 3}), 0.06f);
    EXPECT_LE(groundDistance(late->transform().position(), {12, 0, -3}), 0.06f);
}

TEST(NavMesh, WarpPlacesAnAgentAtOnceOnTheMeshAndItWalksOn) {
    World world;
    Navigation& navigation = world.system<Navigation>();
    NavMeshBuildInput input;
    input.addGroundRectangle(-20, 20, -20, 20);
    input.addObstacle({0, 1, 0}, {4, 2, 4});
    ASSERT_TRUE(navigation.buildNavMesh(input));
    GameObject* o = world.createObject("agent");
    o->transform().setPosition({-15, 0, 0});
    auto* agent = o->addComponent<NavMeshAgent>();
    agent->setDestination({15, 0, 5});
    for (int f = 0; f < 60; ++f)
        world.step(FRAME);
    // The agent has to be moving here, or the zero velocity expected after the warp would prove
    // nothing.
    ASSERT_GT(glm::length(agent->velocity()), 1.0f);

    // Into the middle of the box: the agent lands on the nearest walkable point, at rest.
    EXPECT_TRUE(agent->warp({0.5f, 0, 1.2f}));
    // Read without a step in between: warp moves the transform at once. The box ends at z = 2,
    // which is 0.8 from the asked point, while its side at x = 2 is 1.5 away; so z goes to about
    // 2.5 and x stays at 0.5.
    const Vector3 landed = o->transform().position();
    EXPECT_NEAR(landed.z, 2.5f, 0.35f) << "beside the box's nearest face";
    EXPECT_NEAR(landed.x, 0.5f, 0.05f);
    EXPECT_EQ(agent->velocity(), Vector3(0.0f));
    EXPECT_FALSE(agent->warp({0, 0, 500})) << "no mesh out there";
    // A refused warp leaves the agent exactly where it was.
    EXPECT_EQ(o->transform().position(), landed);

    // The destination is not given again; it must have survived both the warp that worked and the
    // one that was refused.
    for (int f = 0; f < 10 * 60; ++f)
        world.step(FRAME);
    EXPECT_LE(groundDistance(o->transform().position(), {15, 0, 5}), 0.06f) << "walks on";
}
