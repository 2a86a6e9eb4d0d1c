// The engine frame's own cost: hooks of many components and many waiting routines.
#include <benchmark/benchmark.h>

#include "engine/World.h"

namespace {

struct Spinner : engine::ComponentT<Spinner> {
    float angle = 0.0f;
    void update() override { angle += 1.0f; }
};

struct Stepper : engine::ComponentT<Stepper> {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

struct Idle : engine::ComponentT<Idle> {};

engine::Routine tick(double seconds) {
    while (true) co_await engine::waitSeconds(seconds);
}

engine::Routine everyFrame() {
    while (true) co_await engine::nextFrame();
}

// 10 000 components on 2 500 objects (updates, physics steps and hook-less ones) and 5 000
// live routines, half waiting seconds and half waiting frames.
void BM_EngineFrame(benchmark::State& state) {
    engine::World world(1);
    const int objects = static_cast<int>(state.range(0)) / 4;
    const int routines = static_cast<int>(state.range(1));
    std::vector<Idle*> owners;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject* o = world.createObject("o");
        o->addComponent<Spinner>();
        o->addComponent<Stepper>();
        o->addComponent<Idle>();
        owners.push_back(o->addComponent<Idle>());
    }
    for (int i = 0; i < routines; ++i) {
        Idle* owner = owners[static_cast<size_t>(i) % owners.size()];
        owner->startRoutine(i % 2 == 0 ? tick(0.05 + 0.01 * (i % 7)) : everyFrame());
    }
    for (auto _ : state) world.step(1.0 / 60);
    state.counters["components"] = static_cast<double>(objects * 4);
    state.counters["routines"] = static_cast<double>(world.routines().liveCount());
}
BENCHMARK(BM_EngineFrame)->Args({10000, 5000})->Args({2000, 1000})->Unit(benchmark::kMicrosecond);

// Making and destroying objects from a template every frame, as spawners and shots do.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::World world(1);
    engine::GameObject* tmpl = world.createTemplate("shot");
    tmpl->addComponent<Spinner>();
    world.createObject("child", tmpl)->addComponent<Idle>();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            engine::GameObject* o = world.instantiate(*tmpl, {0, 0, 0}, engine::QUATERNION_IDENTITY);
            world.destroy(o, 0.1);
        }
        world.step(1.0 / 60);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
