// The velocity sampler against Detour's own adaptive sampling: the same new velocity, to the
// bit, for seeded random neighbourhoods and for the awkward ones (touching and coinciding
// agents, head-on approaches, standing still, no desired speed, walls underfoot), with every
// avoidance preset the game uses.
#include <DetourObstacleAvoidance.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/navigation/VelocitySampler.h"

using namespace engine;

namespace {

struct Preset {
    unsigned char divisions, rings, depth;
};
constexpr Preset PRESETS[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}, {7, 2, 5}};

dtObstacleAvoidanceParams paramsFor(const Preset& preset) {
    dtObstacleAvoidanceParams p = VelocitySampler::detourDefaults();
    p.velBias = 0.5f;
    p.adaptiveDivs = preset.divisions;
    p.adaptiveRings = preset.rings;
    p.adaptiveDepth = preset.depth;
    return p;
}

struct Case {
    float pos[3], radius, maxSpeed, vel[3], dvel[3];
    std::vector<AvoidedCircle> circles;
    std::vector<AvoidedSegment> segments;
};

// Detour's answer and the sampler's, bit for bit (x, y, z).
void expectSame(const Case& c, const dtObstacleAvoidanceParams& params, const char* what,
                int index) {
    dtObstacleAvoidanceQuery* query = dtAllocObstacleAvoidanceQuery();
    ASSERT_TRUE(query->init(VelocitySampler::MAX_CIRCLES, VelocitySampler::MAX_SEGMENTS));
    for (const AvoidedCircle& o : c.circles) {
        const float p[3] = {o.x, o.y, o.z}, v[3] = {o.velX, 0.0f, o.velZ};
        const float d[3] = {o.steerX, 0.0f, o.steerZ};
        query->addCircle(p, o.radius, v, d);
    }
    for (const AvoidedSegment& s : c.segments) {
        const float p[3] = {s.px, c.pos[1], s.pz}, q[3] = {s.qx, c.pos[1], s.qz};
        query->addSegment(p, q);
    }
    float expected[3], actual[3];
    query->sampleVelocityAdaptive(c.pos, c.radius, c.maxSpeed, c.vel, c.dvel, expected, &params);
    dtFreeObstacleAvoidanceQuery(query);
    // Both widths of lanes (eight falls back to four on a processor without AVX).
    for (int lanes : {4, 8}) {
        VelocitySampler(params, lanes)
            .sample(c.pos, c.radius, c.maxSpeed, c.vel, c.dvel, c.circles.data(),
                    static_cast<int>(c.circles.size()), c.segments.data(),
                    static_cast<int>(c.segments.size()), actual);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(std::bit_cast<uint32_t>(actual[i]), std::bit_cast<uint32_t>(expected[i]))
                << what << " case " << index << " axis " << i << " in " << lanes
                << " lanes: " << actual[i] << " vs " << expected[i] << " (divisions "
                << int(params.adaptiveDivs) << ", rings " << int(params.adaptiveRings) << ", depth "
                << int(params.adaptiveDepth) << ")";
        }
    }
}

class Random {
  public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    float uniform(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
    }
    int below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }

  private:
    std::mt19937 engine_;
};

// A crowd's neighbourhood: neighbours within a few radii, moving at a few units a second,
// walls nearby; some of them touching, standing still or coinciding.
Case randomCase(Random& r) {
    Case c{};
    c.pos[0] = r.uniform(-20.0f, 20.0f);
    c.pos[1] = r.below(3) == 0 ? r.uniform(-0.5f, 0.5f) : 0.25f;
    c.pos[2] = r.uniform(-20.0f, 20.0f);
    c.radius = r.uniform(0.2f, 1.2f);
    const float speed = r.uniform(0.0f, 6.0f);
    for (int i : {0, 2}) {
        c.vel[i] = r.below(6) == 0 ? 0.0f : r.uniform(-speed, speed);
        c.dvel[i] = r.below(6) == 0 ? 0.0f : r.uniform(-speed, speed);
    }
    c.vel[1] = c.dvel[1] = 0.0f;
    const int kind = r.below(5);
    c.maxSpeed = kind == 0 ? 0.0f : kind == 1 ? std::hypot(c.dvel[0], c.dvel[2]) : speed;
    const int circles = r.below(VelocitySampler::MAX_CIRCLES + 1);
    for (int i = 0; i < circles; ++i) {
        AvoidedCircle o{};
        const float reach = r.uniform(0.0f, 4.0f);
        o.x = c.pos[0] + r.uniform(-reach, reach);
        o.y = r.below(3) == 0 ? c.pos[1] + r.uniform(-0.5f, 0.5f) : c.pos[1];
        o.z = c.pos[2] + r.uniform(-reach, reach);
        if (r.below(20) == 0) {
            o.x = c.pos[0];
            o.z = c.pos[2];
        }
        o.radius = r.uniform(0.2f, 1.2f);
        const bool still = r.below(5) == 0;
        o.velX = still ? 0.0f : r.uniform(-speed, speed);
        o.velZ = still ? 0.0f : r.uniform(-speed, speed);
        o.steerX = r.below(4) == 0 ? o.velX : r.uniform(-speed, speed);
        o.steerZ = r.below(4) == 0 ? o.velZ : r.uniform(-speed, speed);
        c.circles.push_back(o);
    }
    const int segments = r.below(VelocitySampler::MAX_SEGMENTS + 1);
    for (int i = 0; i < segments; ++i) {
        AvoidedSegment s{};
        s.px = c.pos[0] + r.uniform(-4.0f, 4.0f);
        s.pz = c.pos[2] + r.uniform(-4.0f, 4.0f);
        s.qx = c.pos[0] + r.uniform(-4.0f, 4.0f);
        s.qz = c.pos[2] + r.uniform(-4.0f, 4.0f);
        if (r.below(6) == 0) {
            // Through (or within a hair of) the agent's centre.
            const float t = r.uniform(0.0f, 1.0f), off = r.uniform(-0.012f, 0.012f);
            s.px = c.pos[0] - t * (s.qx - c.pos[0]) + off;
            s.pz = c.pos[2] - t * (s.qz - c.pos[2]);
        }
        c.segments.push_back(s);
    }
    return c;
}

TEST(VelocitySampler, MatchesDetourOnRandomNeighbourhoods) {
    Random random(20261225);
    for (int i = 0; i < 4000; ++i) {
        const Case c = randomCase(random);
        for (const Preset& preset : PRESETS) {
            expectSame(c, paramsFor(preset), "random", i);
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(VelocitySampler, MatchesDetourOnAwkwardNeighbourhoods) {
    const auto circle = [](float x, float z, float radius, float vx, float vz, float sx, float sz) {
        return AvoidedCircle{x, 0.0f, z, radius, vx, vz, sx, sz};
    };
    std::vector<Case> cases;
    // Alone, at rest and wanting nothing.
    cases.push_back({{0, 0, 0}, 0.5f, 0.0f, {0, 0, 0}, {0, 0, 0}, {}, {}});
    // Alone, walking where it wants.
    cases.push_back({{1, 0, 2}, 0.5f, 3.5f, {3.5f, 0, 0}, {3.5f, 0, 0}, {}, {}});
    // Head-on, exactly along the axis.
    cases.push_back({{0, 0, 0},
                     0.5f,
                     3.5f,
                     {3.5f, 0, 0},
                     {3.5f, 0, 0},
                     {circle(2, 0, 0.5f, -3.5f, 0, -3.5f, 0)},
                     {}});
    // Touching and overlapping neighbours.
    cases.push_back({{0, 0, 0},
                     0.5f,
                     3.5f,
                     {1, 0, 0},
                     {3.5f, 0, 0},
                     {circle(1, 0, 0.5f, 0, 0, 0, 0), circle(0, 0.7f, 0.5f, 0, 0, 1, 0)},
                     {}});
    // A neighbour on the agent's very spot, and another standing still in the way.
    cases.push_back({{0, 0, 0},
                     0.5f,
                     3.5f,
                     {0, 0, 0},
                     {0, 0, 3.5f},
                     {circle(0, 0, 0.5f, 0, 0, 0, 0), circle(0, 1.5f, 0.5f, 0, 0, 0, 0)},
                     {}});
    // No desired speed in a crush.
    cases.push_back({{0, 0, 0},
                     0.5f,
                     0.0f,
                     {0.5f, 0, 0},
                     {0, 0, 0},
                     {circle(0.9f, 0, 0.5f, -1, 0, -1, 0), circle(-0.9f, 0, 0.5f, 1, 0, 1, 0)},
                     {}});
    // A wall through the agent's centre, one at its side, one ahead.
    cases.push_back({{0, 0, 0},
                     0.5f,
                     3.5f,
                     {0, 0, 2},
                     {0, 0, 3.5f},
                     {},
                     {{-2, 0, 2, 0}, {0.6f, -3, 0.6f, 3}, {-3, 1.5f, 3, 1.5f}}});
    // Full house: six neighbours and eight walls.
    Case full{{0, 0, 0}, 0.5f, 4.0f, {1, 0, 1}, {4, 0, 0}, {}, {}};
    for (int i = 0; i < VelocitySampler::MAX_CIRCLES; ++i) {
        const float a = static_cast<float>(i);
        full.circles.push_back(circle(std::cos(a) * 1.1f, std::sin(a) * 1.1f, 0.5f, -a, a, a, -a));
    }
    for (int i = 0; i < VelocitySampler::MAX_SEGMENTS; ++i) {
        const float a = static_cast<float>(i) * 0.8f;
        full.segments.push_back(
            {std::cos(a) * 2, std::sin(a) * 2, std::cos(a + 1) * 2, std::sin(a + 1) * 2});
    }
    cases.push_back(full);
    for (size_t i = 0; i < cases.size(); ++i) {
        for (const Preset& preset : PRESETS)
            expectSame(cases[i], paramsFor(preset), "awkward", static_cast<int>(i));
    }
}

}  // namespace
