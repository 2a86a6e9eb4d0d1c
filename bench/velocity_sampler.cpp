// One velocity sampling of an agent in a packed crowd: six neighbours within a few radii, two
// wall segments, with the game's deepest preset (seven divisions, three rings, depth three).
// Detour's query (detour) against the engine's sampler in four and eight lanes; each iteration
// samples 256 prepared neighbourhoods.
#include <DetourObstacleAvoidance.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/navigation/VelocitySampler.h"

namespace {

using engine::AvoidedCircle;
using engine::AvoidedSegment;
using engine::VelocitySampler;

// Sets the work of one iteration: the reported time divided by 256 is the cost of one sampling, so
// 512 us means 2 us each.
constexpr int CASES = 256;

struct Case {
    float pos[3], vel[3], dvel[3];
    AvoidedCircle circles[VelocitySampler::MAX_CIRCLES];
    AvoidedSegment segments[2];
};

// Both benchmarks take their parameters from here, so they search alike; fields not set below keep
// the values of detourDefaults.
dtObstacleAvoidanceParams deepest() {
    dtObstacleAvoidanceParams p = VelocitySampler::detourDefaults();
    p.velBias = 0.5f;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 3;
    p.adaptiveDepth = 3;
    return p;
}

std::vector<Case> neighbourhoods() {
    // The fixed seed makes each call return the same cases, so Detour and both lane counts work on
    // equal input.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-1.5f, 1.5f), speed(-3.5f, 3.5f);
    std::vector<Case> cases(CASES);
    for (Case& c : cases) {
        c = Case{{0, 0, 0}, {speed(random), 0, speed(random)}, {3.5f, 0, 0}, {}, {}};
        for (AvoidedCircle& o : c.circles) {
            // Braced initialisers are evaluated left to right, so the draws fall in a fixed order.
            // Centres lie within 1.5 of the agent on x and on z, at most about 2.12 away, so
            // circles may overlap the agent and each other.
            o = {spread(random), 0.0f, spread(random), 0.5f, speed(random), speed(random),
                 speed(random), speed(random)};
        }
        c.segments[0] = {-4, 2, 4, 2};
        c.segments[1] = {3, -4, 3, 4};
    }
    return cases;
}

constexpr float MAX_SPEED = 3.5f;
constexpr float RADIUS = 0.5f;

void BM_Detour(benchmark::State& state) {
    const std::vector<Case> cases = neighbourhoods();
    const dtObstacleAvoidanceParams params = deepest();
    dtObstacleAvoidanceQuery* query = dtAllocObstacleAvoidanceQuery();
    query->init(VelocitySampler::MAX_CIRCLES, VelocitySampler::MAX_SEGMENTS);
    for (auto _ : state) {
        for (const Case& c : cases) {
            // Drops the previous case's obstacles; without it the query would stay full and ignore
            // the new circles.
            query->reset();
            for (const AvoidedCircle& o : c.circles) {
                // Detour takes three-component vectors, so the flat velocities get a zero y. This
                // conversion is part of the time measured for Detour.
                const float p[3] = {o.x, o.y, o.z}, v[3] = {o.velX, 0, o.velZ};
                const float d[3] = {o.steerX, 0, o.steerZ};
                query->addCircle(p, o.radius, v, d);
            }
            for (const AvoidedSegment& s : c.segments) {
                const float p[3] = {s.px, 0, s.pz}, q[3] = {s.qx, 0, s.qz};
                query->addSegment(p, q);
            }
            float nvel[3];
            query->sampleVelocityAdaptive(c.pos, RADIUS, MAX_SPEED, c.vel, c.dvel, nvel, &params);
            benchmark::DoNotOptimize(nvel);
        }
    }
    dtFreeObstacleAvoidanceQuery(query);
}
BENCHMARK(BM_Detour);

void BM_Sampler(benchmark::State& state) {
    const std::vector<Case> cases = neighbourhoods();
    // Built before the loop, like Detour's query above, so its set-up is not timed; the argument
    // is the lane count, 4 or 8.
    const VelocitySampler sampler(deepest(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const Case& c : cases) {
            float nvel[3];
            sampler.sample(c.pos, RADIUS, MAX_SPEED, c.vel, c.dvel, c.circles,
                           VelocitySampler::MAX_CIRCLES, c.segments, 2, nvel);
            benchmark::DoNotOptimize(nvel);
        }
    }
}
BENCHMARK(BM_Sampler)->ArgName("lanes")->Arg(4)->Arg(8);

}  // namespace
