// The effects' cost to the game's frame: a frame's step with the pools full (every particle,
// decal and flash live), and a fight's worth of effects started (hits, deaths, shots).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/World.h"
#include "engine/effects/Effects.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

void fill(engine::Effects& effects, std::vector<engine::GameObject*>& bodies) {
    engine::Burst burst;
    burst.count = static_cast<int>(engine::Effects::PARTICLE_CAPACITY);
    burst.lifeMin = burst.lifeMax = 1e6f;
    burst.gravity = 9.0f;
    burst.drag = 0.5f;
    effects.burst(burst);
    for (size_t i = 0; i < engine::Effects::DECAL_CAPACITY; ++i)
        effects.decal(engine::Decal{.hold = 1e6f});
    for (engine::GameObject* body : bodies)
        effects.flash(*body, engine::Vector4{3.0f}, 1e6f);
}

// One frame's step of the world with nothing but the full pools in it.
void BM_EffectsFrameWithFullPools(benchmark::State& state) {
    engine::World world(1);
    auto& effects = world.system<engine::Effects>();
    std::vector<engine::GameObject*> bodies;
    for (size_t i = 0; i < engine::Effects::FLASH_CAPACITY; ++i) {
        bodies.push_back(world.createObject("body"));
        bodies.back()->addComponent<engine::MeshRenderer>("mesh");
    }
    fill(effects, bodies);
    for (auto _ : state)
        world.step(FRAME);
    state.counters["particles"] = static_cast<double>(effects.liveParticles());
    state.counters["decals"] = static_cast<double>(effects.liveDecals());
}
BENCHMARK(BM_EffectsFrameWithFullPools);

// A heavy second of a fight, started in one go: 60 hits (a flash and 7 drops each), 10 deaths
// (22 drops and remains each) and 10 shots (a muzzle glow, 4 sparks and a tracer each).
void BM_EffectsStartAFightsSecond(benchmark::State& state) {
    engine::World world(1);
    auto& effects = world.system<engine::Effects>();
    engine::GameObject* body = world.createObject("body");
    body->addComponent<engine::MeshRenderer>("mesh");
    engine::Burst drops;
    drops.count = 7;
    engine::Burst burst;
    burst.count = 22;
    engine::Burst sparks;
    sparks.count = 4;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            effects.flash(*body, engine::Vector4{3.0f}, 0.12f);
            effects.burst(drops);
        }
        for (int i = 0; i < 10; ++i) {
            effects.burst(burst);
            effects.decal(engine::Decal{.hold = 9.0f});
            effects.emit(engine::Particle{.life = 0.06f});
            effects.burst(sparks);
            effects.emit(engine::Particle{.life = 3.0f});
        }
    }
}
BENCHMARK(BM_EffectsStartAFightsSecond);

}  // namespace
