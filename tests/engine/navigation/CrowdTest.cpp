// Crowd agents walking to destinations: arrival at the stopping distance, no overlaps, standing
// still when told, growth of the crowd and re-baking the mesh under walking agents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/Navigation.h"

using namespace engine;

namespace {

// Simulated length of one step in seconds; tests either step it themselves or let run() turn
// seconds into a whole number of such steps.
constexpr double FRAME = 1.0 / 60;

// Leaves height out, so a small difference in y between an agent, an obstacle and a goal never
// counts towards arrival or overlap.
float groundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A flat 60 x 60 ground around the origin; tests add boxes where they need them.
NavMeshBuildInput flatGround() {
    NavMeshBuildInput input;
    input.addGroundRectangle(-30.0f, 30.0f, -30.0f, 30.0f);
    return input;
}

// Each test gets a fresh world. The navigation member is a reference into that world, so it has to
// stay declared after it: members are initialised in order of declaration.
struct CrowdAgents : ::testing::Test {
    World world{7};
    Navigation& navigation = world.system<Navigation>();

    // Places the object before attaching the agent component, so the component starts out at its
    // spot and not at the object's initial position. The world keeps the object; tests use the
    // returned pointer without deleting it.
    NavMeshAgent* addAgent(const Vector3& at, float radius = 0.5f, float speed = 3.5f) {
        GameObject* o = world.createObject("agent");
        o->transform().setPosition(at);
        auto* agent = o->addComponent<NavMeshAgent>();
        agent->setRadius(radius);
        agent->setSpeed(speed);
        return agent;
    }

    // Runs frames, tracking the deepest overlap between agents (and with the obstacle).
    float run(double seconds, const std::vector<NavMeshAgent*>& agents,
              const NavMeshObstacle* obstacle = nullptr) {
        // Starting at zero means a crowd that never touches reports 0, not a negative gap. With an
        // empty agent list the function merely advances the world, which the large crowd test
        // relies on.
        float worst = 0.0f;
        // The cast drops any partial frame, so a time that is not a multiple of FRAME runs
        // slightly short.
        const int frames = static_cast<int>(seconds / FRAME);
        for (int f = 0; f < frames; ++f) {
            world.step(FRAME);
            worst = std::max(worst, deepestOverlap(agents, obstacle));
        }
        return worst;
    }

    // Overlap is the sum of two radii minus the ground distance: two agents of radius 0.5 standing
    // 0.8 apart overlap by 0.2. Pairs that are clear of each other give negative values, which
    // lose against the initial 0.
    static float deepestOverlap(const std::vector<NavMeshAgent*>& agents,
                                const NavMeshObstacle* obstacle) {
        float worst = 0.0f;
        for (size_t i = 0; i < agents.size(); ++i) {
            const Vector3 p = agents[i]->transform().position();
            // Starting at i + 1 visits each pair once and never compares an agent with itself. The
            // cost still grows with the square of the crowd.
            for (size_t j = i + 1; j < agents.size(); ++j) {
                const float reach = agents[i]->radius() + agents[j]->radius();
                worst =
                    std::max(worst, reach - groundDistance(p, agents[j]->transform().position()));
            }
            if (obstacle != nullptr) {
                const float reach = agents[i]->radius() + obstacle->radius();
                worst =
                    std::max(worst, reach - groundDistance(p, obstacle->transform().position()));
            }
        }
        return worst;
    }
};

}  // namespace

TEST_F(CrowdAgents, AgentsConvergingOnThePlayerStopAtTheirStoppingDistanceWithoutOverlapping) {
    ASSERT_TRUE(navigation.buildNavMesh(flatGround()));
    GameObject* player = world.createObject("player");
    player->transform().setPosition({2, 0, 1});
    auto* obstacle = player->addComponent<NavMeshObstacle>();
    obstacle->setRadius(0.6f);
    EXPECT_TRUE(obstacle->isInCrowd());
    EXPECT_EQ(navigation.obstacleCount(), 1u);

    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        // Thirty agents at 12 degree steps go once round the player. A jitter of at most 5 degrees
        // either way leaves at least 2 degrees between neighbours, so they come from all sides
        // without swapping places.
        const float angle = static_cast<float>(i) * 12.0f + world.random().range(-5.0f, 5.0f);
        // At least 10 units out, each agent starts well beyond its stopping distance of 4 and has
        // to walk in.
        const float distance = world.random().range(10.0f, 16.0f);
        NavMeshAgent* a = addAgent(Vector3{2, 0, 1} + distance * directionFromHeading(angle),
                                   i % 3 == 0 ? 0.45f : 0.3f);
        a->setStoppingDistance(4.0f);
        // The player stands still in this test, so one request is enough. The destination lies
        // inside the obstacle, but stopping 4 units away keeps agents clear of its 0.6 radius.
        a->setDestination(player->transform().position());
        agents.push_back(a);
    }
    const float worstOverlap = run(15.0, agents, obstacle);

    EXPECT_LT(worstOverlap, 0.1f) << "deepest overlap while converging";
    int arrived = 0;
    for (const NavMeshAgent* a : agents) {
        const Vector3 p = a->transform().position();
        const float d = groundDistance(p, player->transform().position());
        // The ground is flat and has no boxes, so the way left has no corners and must equal the
        // straight distance, also for agents held up outside the ring.
        EXPECT_NEAR(d, a->remainingDistance(), 0.01f) << "a straight way in";
        EXPECT_LT(glm::length(a->velocity()), 0.15f) << "every agent stands at the end";
        EXPECT_NEAR(p.y, 0.0f, 0.05f) << "agents stand on the ground";
        if (d <= a->stoppingDistance() + 0.01f) {
            ++arrived;
            continue;
        }
        // One that did not get in waits behind the ring of those that did.
        float gap = 1e9f;
        // Finds the smallest surface-to-surface gap to another agent. Skipping the agent itself
        // matters: its distance of 0 would give a negative gap and the check below would pass for
        // everyone.
        for (const NavMeshAgent* b : agents) {
            if (b == a) continue;
            gap = std::min(
                gap, groundDistance(p, b->transform().position()) - a->radius() - b->radius());
        }
        EXPECT_LT(gap, 0.75f) << "stands short of its destination in the open, at " << d;
    }
    // The ring need not have room for all thirty, so up to ten may wait outside, provided each
    // stands close behind another agent.
    EXPECT_GE(arrived, 20);
}

TEST_F(CrowdAgents, AgentsPlacedOnOnePointPartAsTheyWalkOff) {
    // Six agents on one spot, too few for a group of four lanes to hold them all, walk to a
    // point ahead: the collisions part those on top of each other, each pair its own way.
    ASSERT_TRUE(navigation.buildNavMesh(flatGround()));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i) {
        // All six share one point, so at the start each pair overlaps by the full 0.8, twice the
        // radius.
        agents.push_back(addAgent({-5, 0, 0}, 0.4f));
        agents.back()->setDestination({10, 0, 0});
    }
    world.step(FRAME);
    // The returned worst value is ignored on purpose: it would include the first frames, when the
    // agents still lie on top of each other. The check below measures the final positions instead.
    run(1.5, agents);
    EXPECT_LT(deepestOverlap(agents, nullptr), 0.2f) << "the agents parted";
    // At 3.5 units/s, 1.5 seconds allow about 5 units of walking. Passing x = -3 asks for 2 of
    // them, which leaves time for speeding up and parting.
    for (const NavMeshAgent* a : agents)
        EXPECT_GT(a->transform().position().x, -3.0f) << "every agent walked on";
}

TEST_F(CrowdAgents, AgentsReachPointsAroundAMovingPlayerAndFaceTheirMotion) {
    ASSERT_TRUE(navigation.buildNavMesh(flatGround()));
    GameObject* player = world.createObject("player");
    auto* obstacle = player->addComponent<NavMeshObstacle>();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        agents.push_back(addAgent(Vector3{-20.0f + 3.5f * static_cast<float>(i), 0, -22}));
        agents.back()->setStoppingDistance(0.2f);
    }
    // Slot i lies 3 units from the player, 30 degrees after the one before. Neighbouring slots are
    // then about 1.55 apart, more than the 1.0 that two agents of radius 0.5 need, so all twelve
    // can be filled at once.
    const auto slot = [&](int i) {
        return player->transform().position() +
               3.0f * directionFromHeading(30.0f * static_cast<float>(i));
    };
    float worstOverlap = 0.0f;
    int facingChecks = 0;
    // The player walks across the field at 1.5 units/s while the agents follow its slots.
    for (int f = 0; f < 20 * 60; ++f) {
        const float t = static_cast<float>(f) / 60.0f;
        // The player stops after 8 seconds at x = 12, which leaves the agents 12 seconds to
        // settle. It is moved before the destinations are set, because slot() reads its current
        // position.
        player->transform().setPosition({std::min(t, 8.0f) * 1.5f, 0, 0});
        for (int i = 0; i < 12; ++i)
            agents[static_cast<size_t>(i)]->setDestination(slot(i));
        world.step(FRAME);
        worstOverlap = std::max(worstOverlap, deepestOverlap(agents, obstacle));
        if (f == 120) {
            for (const NavMeshAgent* a : agents) {
                const Vector3 v = a->velocity();
                // A slow agent has no clear direction of motion, and normalising a zero velocity
                // would not give a usable vector.
                if (glm::length(v) < 1.0f) continue;
                // A dot product of 0.9 between unit vectors allows the agent to look about 26
                // degrees away from where it moves.
                EXPECT_GT(glm::dot(a->transform().forward(), glm::normalize(v)), 0.9f);
                ++facingChecks;
            }
        }
    }
    // Guards against the facing check passing because every agent was skipped as too slow: at
    // least seven of the twelve must have been tested.
    EXPECT_GT(facingChecks, 6);
    EXPECT_LT(worstOverlap, 0.1f);
    for (int i = 0; i < 12; ++i) {
        const NavMeshAgent* a = agents[static_cast<size_t>(i)];
        // The stopping distance of 0.2 plus a tolerance of 0.05.
        EXPECT_LE(groundDistance(a->transform().position(), slot(i)), 0.25f) << "slot " << i;
        EXPECT_LT(glm::length(a->velocity()), 0.05f);
    }
}

// Agents walking over level ground at two heights joined by a ramp stand on the ground all the
// way: flat ground and sloped ground each give their own height.
TEST_F(CrowdAgents, AgentsWalkingUpARampOntoRaisedGroundStayOnTheGround) {
    constexpr float RAMP_START = 0.0f, RAMP_END = 20.0f, TOP = 4.0f;
    // Expected height by x alone, since the ramp is equally high across its width. Halfway up at x
    // = 10 the factor is 0.5 and the height 2; the clamp gives 0 before the ramp and 4 beyond it.
    const auto groundHeight = [&](float x) {
        return std::clamp((x - RAMP_START) / (RAMP_END - RAMP_START), 0.0f, 1.0f) * TOP;
    };
    NavMeshBuildInput input;
    input.addGroundRectangle(-20.0f, RAMP_START, -10.0f, 10.0f);
    // Two triangles sharing a diagonal make up the ramp. Its ends meet the edges of the lower and
    // upper rectangles exactly, so the ground is continuous at x = 0 and x = 20.
    input.addGroundTriangle({RAMP_START, 0, -10}, {RAMP_END, TOP, -10}, {RAMP_END, TOP, 10});
    input.addGroundTriangle({RAMP_START, 0, -10}, {RAMP_END, TOP, 10}, {RAMP_START, 0, 10});
    input.addGroundRectangle(RAMP_END, 40.0f, -10.0f, 10.0f, TOP);
    ASSERT_TRUE(navigation.buildNavMesh(input));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        agents.push_back(addAgent(Vector3{-15.0f, 0, -6.0f + 3.0f * static_cast<float>(i)}));
        agents.back()->setDestination({35.0f, TOP, -6.0f + 3.0f * static_cast<float>(i)});
    }
    float worst = 0.0f;
    for (int f = 0; f < 25 * 60; ++f) {
        world.step(FRAME);
        // Heights are compared after every frame, because an error on the ramp or at its edges
        // would no longer show once the agents stand on the raised ground.
        for (const NavMeshAgent* a : agents) {
            const Vector3 p = a->transform().position();
            worst = std::max(worst, std::abs(p.y - groundHeight(p.x)));
        }
    }
    EXPECT_LT(worst, 0.3f);
    for (const NavMeshAgent* a : agents)
        EXPECT_GT(a->transform().position().x, 30.0f) << "reached the raised ground";
}

namespace {

// The ways to hold an agent: switching its component off, telling the agent to stop, or setting
// the time scale of the whole world to zero.
enum class Hold { DISABLED, STOPPED, PAUSED };

struct HoldCase {
    const char* name;
    Hold hold;
    float drift;  // how far the agent may still move once held: braking from full speed
};

}  // namespace

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in a second ::testing::Test base next to the one CrowdAgents already has.
class CrowdHold : public CrowdAgents, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(CrowdHold, AHeldAgentStaysPutAndWalksOnWhenReleased) {
    const HoldCase& c = GetParam();
    ASSERT_TRUE(navigation.buildNavMesh(flatGround()));
    NavMeshAgent* agent = addAgent({-20, 0, 0});
    agent->setStoppingDistance(0.5f);
    const Vector3 goal{20, 0, 0};
    agent->setDestination(goal);
    run(2.0, {agent});
    const Vector3 atHold = agent->transform().position();
    // Makes sure the hold interrupts a real walk; an agent that had not got going would pass the
    // drift limit trivially.
    ASSERT_GT(glm::length(agent->velocity()), 3.0f) << "walking at full speed";

    // Applies or lifts the hold of this case. Enabling is the opposite of holding, hence the
    // negated flag in the first branch.
    const auto hold = [&](bool on) {
        switch (c.hold) {
            case Hold::DISABLED:
                agent->setEnabled(!on);
                break;
            case Hold::STOPPED:
                agent->setStopped(on);
                break;
            case Hold::PAUSED:
                world.setTimeScale(on ? 0.0 : 1.0);
                break;
        }
    };
    hold(true);
    run(1.0, {agent});
    // One second is given for braking, within the case's drift limit. From here on the position
    // must not change at all, so the next comparison is exact.
    const Vector3 settled = agent->transform().position();
    EXPECT_LE(groundDistance(settled, atHold), c.drift);
    run(2.0, {agent});
    EXPECT_EQ(agent->transform().position(), settled) << "stays put";
    EXPECT_TRUE(agent->hasDestination()) << "keeps its destination";
    // A disabled agent is expected to leave the crowd altogether, while the other two holds make
    // no such demand. The count of 1 at the end of the test shows that it joins again.
    if (c.hold == Hold::DISABLED) {
        EXPECT_EQ(navigation.agentCount(), 0u);
        EXPECT_FALSE(agent->isOnNavMesh());
        EXPECT_EQ(agent->velocity(), Vector3(0.0f));
    }

    hold(false);
    // About 33 units remain after the first two seconds of walking, some 10 seconds at 3.5
    // units/s, so 15 seconds leave a margin.
    run(15.0, {agent});
    EXPECT_LE(groundDistance(agent->transform().position(), goal), 0.5f);
    EXPECT_EQ(navigation.agentCount(), 1u);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Holds, CrowdHold,
                         ::testing::Values(HoldCase{"disabled", Hold::DISABLED, 0.0f},
                                           HoldCase{"stopped", Hold::STOPPED, 0.8f},
                                           HoldCase{"paused", Hold::PAUSED, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CrowdAgents, TheCrowdGrowsPastItsCapacityAndEveryAgentKeepsWorking) {
    CrowdSettings settings;
    // Small enough that the first four agents fill the crowd exactly and the next one forces it to
    // grow while they are walking.
    settings.initialCapacity = 4;
    navigation.setCrowdSettings(settings);
    ASSERT_TRUE(navigation.buildNavMesh(flatGround()));
    GameObject* tmpl = world.createTemplate("enemy");
    auto* proto = tmpl->addComponent<NavMeshAgent>();
    proto->setRadius(0.4f);
    proto->setStoppingDistance(0.2f);

    // Point i of a 7 x 6 grid of destinations.
    const auto goal = [](size_t i) {
        return Vector3{-9.0f + 3.0f * static_cast<float>(i % 7), 0,
                       10.0f + 2.0f * static_cast<float>(i / 7)};
    };
    std::vector<NavMeshAgent*> agents;
    const auto spawn = [&](size_t count) {
        for (size_t n = 0; n < count; ++n) {
            // Numbering goes on from the agents already present, so the second call to spawn
            // continues the rows of starts and gives out new goals. Agent 9, for example, heads
            // for column 2, row 1: (-3, 0, 12).
            const size_t i = agents.size();
            GameObject* o = world.instantiate(
                *tmpl, {-15.0f + 1.5f * static_cast<float>(i % 20), 0, -20.0f - 2.0f * (i / 20)},
                QUATERNION_IDENTITY);
            agents.push_back(o->getComponent<NavMeshAgent>());
            agents.back()->setDestination(goal(i));
        }
    };
    spawn(4);
    run(1.0, agents);
    // Recorded with no frame run between here and the comparison after the growth, so the
    // velocities must match exactly: growing has to carry over the motion of those already
    // walking.
    std::vector<Vector3> velocities;
    for (const NavMeshAgent* a : agents)
        velocities.push_back(a->velocity());

    spawn(36);  // grows 4 -> 8 -> 16 -> 32 -> 64
    EXPECT_EQ(navigation.capacity(), 64);
    EXPECT_EQ(navigation.agentCount(), 40u);
    for (size_t i = 0; i < velocities.size(); ++i) {
        EXPECT_EQ(agents[i]->velocity(), velocities[i]) << "walkers keep their motion";
    }
    const float worstOverlap = run(25.0, agents);
    EXPECT_LT(worstOverlap, 0.1f);
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->isOnNavMesh());
        EXPECT_LE(groundDistance(agents[i]->transform().position(), goal(i)), 0.2f)
            << "agent " << i;
    }

    // Removes every second agent, 20 of 40. The count is read after one more frame, so the test
    // does not ask for the removal to show at once.
    for (size_t i = 0; i < agents.size(); i += 2)
        world.destroy(&agents[i]->gameObject());
    world.step(FRAME);
    EXPECT_EQ(navigation.agentCount(), 20u) << "destroyed agents leave the crowd";
}

// A crowd chasing a point that runs away faster than it walks never arrives and keeps pressing
// on: the crowd's soft collisions alone let such a crowd squeeze agents into each other.
TEST_F(CrowdAgents, ACrowdChasingAPointItCannotCatchDoesNotPressTogether) {
    NavMeshBuildInput input;
    input.addGroundRectangle(-40, 40, -40, 40);
    ASSERT_TRUE(navigation.buildNavMesh(input));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 250; ++i) {
        // Braced initialisers are evaluated left to right, so x is drawn before z and the layout
        // does not depend on the compiler. Random starts may overlap.
        agents.push_back(addAgent(
            {world.random().range(-30.0f, 30.0f), 0, world.random().range(-30.0f, 30.0f)}));
        agents.back()->setStoppingDistance(1.0f);
    }
    float worst = 0.0f;
    for (int f = 0; f < 15 * 60; ++f) {
        // Round a circle of radius 12 at 5 units/s.
        const float angle = static_cast<float>(f) / 60.0f * 5.0f / 12.0f * RAD2DEG;
        for (NavMeshAgent* a : agents)
            a->setDestination(12.0f * directionFromHeading(angle));
        world.step(FRAME);
        // The first 5 seconds are left out, since the agents may start overlapped and need time to
        // gather. After that a check every 15 frames limits the cost of comparing 31,125 pairs.
        if (f >= 5 * 60 && f % 15 == 0) worst = std::max(worst, deepestOverlap(agents, nullptr));
    }
    EXPECT_LE(worst, 0.3f) << "deepest overlap, agents of radius 0.5";
}

TEST_F(CrowdAgents, ThePlayerWalkingIntoStandingAgentsPushesThemAside) {
    ASSERT_TRUE(navigation.buildNavMesh(flatGround()));
    GameObject* player = world.createObject("player");
    player->transform().setPosition({-10, 0, 0});
    auto* obstacle = player->addComponent<NavMeshObstacle>();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i) {
        // The agents get no destination, so what moves them is being pushed. Their z grows by 0.1
        // each, which puts all but the first slightly to one side of the player's line.
        agents.push_back(addAgent({-4.0f + 2.0f * static_cast<float>(i), 0, 0.1f * i}));
    }
    float intoPlayer = 0.0f, intoEachOther = 0.0f;
    // The player walks through the row at 4 units/s, as physics would move it.
    for (int f = 0; f < 5 * 60; ++f) {
        // Five seconds take the player from x = -10 to almost 10, past the last agent's start at x
        // = 4.
        const Vector3 at{-10.0f + 4.0f * static_cast<float>(f) / 60.0f, 0, 0};
        player->transform().setPosition(at);
        world.step(FRAME);
        intoEachOther = std::max(intoEachOther, deepestOverlap(agents, nullptr));
        // Overlap with the player is tracked apart from overlap among agents because its limit is
        // ten times stricter: agents may squeeze each other a little, but must give way to the
        // player.
        for (const NavMeshAgent* a : agents) {
            intoPlayer = std::max(intoPlayer, a->radius() + obstacle->radius() -
                                                  groundDistance(a->transform().position(), at));
        }
    }
    EXPECT_LT(intoPlayer, 0.01f) << "deepest overlap with the player";
    EXPECT_LT(intoEachOther, 0.1f);
    // Agent 2 started at (0, 0, 0.2), so this measures how far it was moved from its place.
    EXPECT_GT(groundDistance(agents[2]->transform().position(), {0, 0, 0.2f}), 0.5f)
        << "pushed aside";
}

// Late survival breeds well past ten thousand enemies: the crowd has no ceiling of its own.
TEST_F(CrowdAgents, TheCrowdHoldsAndMovesEveryAgentPastEightThousand) {
    NavMeshBuildInput input;
    input.addGroundRectangle(-70, 70, -70, 70);
    ASSERT_TRUE(navigation.buildNavMesh(input));
    GameObject* tmpl = world.createTemplate("enemy");
    tmpl->addComponent<NavMeshAgent>()->setRadius(0.4f);
    // The last row and column start at 63.4, and the walk of 4 along z ends at 67.4, still on
    // ground that reaches to 70.
    constexpr int SIDE = 92;  // 8,464 agents, 1.4 units apart
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> starts;
    for (int i = 0; i < SIDE * SIDE; ++i) {
        const Vector3 at{-64.0f + 1.4f * static_cast<float>(i % SIDE), 0,
                         -64.0f + 1.4f * static_cast<float>(i / SIDE)};
        agents.push_back(
            world.instantiate(*tmpl, at, QUATERNION_IDENTITY)->getComponent<NavMeshAgent>());
        starts.push_back(at);
    }
    // Each agent gets the same shift, so the whole grid moves as one and nobody has to cross
    // another's way.
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->setDestination(starts[i] + Vector3{0, 0, 4});
    // The empty list skips the overlap check, which would compare about 35.8 million pairs in each
    // frame.
    run(1.0, {});
    EXPECT_EQ(navigation.agentCount(), agents.size());
    EXPECT_GE(navigation.capacity(), SIDE * SIDE);
    int walked = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_TRUE(agents[i]->isOnNavMesh()) << "agent " << i;
        // One second at full speed is worth at most 3.5 units; asking for 1 allows for the time to
        // speed up.
        if (agents[i]->transform().position().z - starts[i].z > 1.0f) ++walked;
    }
    EXPECT_EQ(walked, SIDE * SIDE) << "every agent heads for its destination";
}

// The crowd shares its per-agent work among threads, and the objects are written on them: a
// crowd pressing round a moving point past a few boxes, with avoidance, walls and corners, most
// of it under one moved and turned group and a few under another, ends exactly where it does
// on one thread, facing the same way.
TEST(CrowdThreads, AgentsMoveExactlyTheSameWhateverTheNumberOfThreads) {
    // Plays the whole scene in a world of its own and returns the final state. The thread count is
    // the single difference between calls, so any difference in the result comes from it.
    const auto play = [](int threads) {
        World world{11};
        Navigation& navigation = world.system<Navigation>();
        CrowdSettings settings;
        settings.workerThreads = threads;
        navigation.setCrowdSettings(settings);
        NavMeshBuildInput input = flatGround();
        for (int i = 0; i < 6; ++i) {
            input.addObstacle(
                14.0f * directionFromHeading(60.0f * static_cast<float>(i)) + Vector3{0, 1, 0},
                {2, 2, 1}, 25.0f * static_cast<float>(i));
        }
        EXPECT_TRUE(navigation.buildNavMesh(input));
        // Without this check a setting that was ignored would go unnoticed, as the test would
        // compare runs on the same number of threads.
        EXPECT_EQ(navigation.workerThreads(), threads);
        GameObject* group = world.createObject("group");
        group->transform().setPosition({0.5f, 0.0f, -0.25f});
        group->transform().setRotation(fromEuler(0.0f, 30.0f, 0.0f));
        GameObject* others = world.createObject("others");
        others->transform().setPosition({-1.0f, 0.0f, 2.0f});
        std::vector<NavMeshAgent*> agents;
        std::vector<Vector3> starts;
        for (int i = 0; i < 500; ++i) {
            // Indices 7, 57, 107 and so on up to 457 go under the second group: ten agents,
            // against 490 under the first.
            GameObject* o = world.createObject("agent", i % 50 == 7 ? others : group);
            o->transform().setPosition(
                {world.random().range(-28.0f, 28.0f), 0, world.random().range(-28.0f, 28.0f)});
            agents.push_back(o->addComponent<NavMeshAgent>());
            agents.back()->setStoppingDistance(1.0f);
            starts.push_back(o->transform().position());
        }
        for (int f = 0; f < 3 * 60; ++f) {
            // Two degrees per frame take the target once round its circle in the 180 frames, far
            // faster than the agents walk, so they keep turning and pressing.
            const Vector3 target = 6.0f * directionFromHeading(static_cast<float>(f) * 2.0f);
            for (size_t i = 0; i < agents.size(); ++i) {
                // Twelve goals 2 units round the target, shared by about 42 agents each, keep the
                // crowd dense enough for avoidance and collisions to matter.
                agents[i]->setDestination(
                    target + 2.0f * directionFromHeading(30.0f * static_cast<float>(i % 12)));
            }
            world.step(FRAME);
        }
        std::vector<Vector3> state;
        for (size_t i = 0; i < agents.size(); ++i) {
            const NavMeshAgent* a = agents[i];
            // (Those under the other group are written apart from the rest.)
            if (a->gameObject().parent() == others) {
                // Agents that were never written would still compare equal between runs, so these
                // few must be seen to have moved.
                EXPECT_GT(distance(a->transform().position(), starts[i]), 1.0f) << "agent " << i;
            }
            state.push_back(a->transform().position());
            state.push_back(a->transform().forward());
            state.push_back(a->velocity());
        }
        return state;
    };
    const std::vector<Vector3> alone = play(1);
    // The comparison is exact, with no tolerance, so even a different order of adding floats would
    // show. EXPECT_TRUE on the result keeps a failure from printing 1,500 vectors from each side.
    for (const int threads : {2, 3, 8}) {
        EXPECT_TRUE(play(threads) == alone) << threads << " threads";
    }
}
