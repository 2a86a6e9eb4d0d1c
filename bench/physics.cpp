// One physics step with N trigger bodies chasing a point that circles the field, each keeping
// its own place in a disc around the point, so the crowd keeps a constant density as it grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {
size_t allocations =
    0;  // heap allocations made through operator new, counted to show none per step
}  // namespace

[[gnu::noinline]] void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float CHASE_SPEED = 3.5f;      // world units per second, an enemy's walking speed
constexpr float TARGET_RADIUS = 10.0f;   // the point circles the field's middle
constexpr float TARGET_TURN = 0.5f;      // radians per second
constexpr float BODIES_PER_AREA = 1.0f;  // per square unit in the crowd's disc
constexpr int WARM_UP_STEPS = 100;

struct Target {
    Vector3 position{0.0f};
};

// Steers its body toward the target plus its own offset, every physics step.
struct Chaser : ComponentT<Chaser> {
    const Target* target = nullptr;
    Vector3 offset{0.0f};
    Rigidbody* body = nullptr;

    void awake() override { body = gameObject().getComponent<Rigidbody>(); }
    void fixedUpdate() override {
        const Vector3 to = target->position + offset - body->position();
        body->velocity = normalizedOrZero(to) * std::min(CHASE_SPEED, glm::length(to) * 10.0f);
    }
};

struct Crowd {
    std::unique_ptr<World> world = std::make_unique<World>(1);
    Target target;
    std::vector<Chaser*> chasers;
    double clock = 0.0;

    explicit Crowd(int count) {
        Random& random = world->random();
        const float discRadius = std::sqrt(static_cast<float>(count) / (PI * BODIES_PER_AREA));
        GameObject* field = world->createObject("playfield");
        for (int i = 0; i < count; ++i) {
            GameObject* o = world->createObject("spider", field);
            const float r = discRadius * std::sqrt(random.value());
            const float a = random.range(0.0f, 2.0f * PI);
            const Vector3 offset{r * std::cos(a), 0.0f, r * std::sin(a)};
            o->transform().setPosition(offset * 1.5f);
            auto* body = o->addComponent<Rigidbody>();
            body->isKinematic = true;
            auto* sphere = o->addComponent<SphereCollider>();
            sphere->radius = 0.3f;
            sphere->isTrigger = true;
            sphere->center = {0.0f, 0.5f, 0.0f};
            auto* chaser = o->addComponent<Chaser>();
            chaser->target = &target;
            chaser->offset = offset;
            chasers.push_back(chaser);
        }
        for (int i = 0; i < WARM_UP_STEPS; ++i)
            step();
    }

    void moveTarget() {
        clock += World::FIXED_DELTA_TIME;
        const float angle = static_cast<float>(clock) * TARGET_TURN;
        target.position = {TARGET_RADIUS * std::cos(angle), 0.0f, TARGET_RADIUS * std::sin(angle)};
    }

    void step() {
        moveTarget();
        world->step(World::FIXED_DELTA_TIME);
    }
};

// A whole frame of one physics step: the chasers' fixedUpdate and the physics system.
void BM_FixedStepWithChasers(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state)
        crowd.step();
    state.counters["bodies"] = static_cast<double>(state.range(0));
}

// The physics system's step alone; the chasers steer between timed steps.
void BM_PhysicsStepOnly(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    Physics& physics = crowd.world->system<Physics>();
    size_t stepAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        crowd.moveTarget();
        for (Chaser* chaser : crowd.chasers)
            chaser->fixedUpdate();
        const size_t before = allocations;
        state.ResumeTiming();
        physics.fixedStep(World::FIXED_DELTA_TIME);
        state.PauseTiming();
        stepAllocations += allocations - before;
        state.ResumeTiming();
    }
    state.counters["bodies"] = static_cast<double>(state.range(0));
    state.counters["allocations_per_step"] =
        static_cast<double>(stepAllocations) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_FixedStepWithChasers)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepOnly)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
