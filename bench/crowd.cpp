// The engine frame with a crowd chasing the player: agents spawned over the playfield follow a
// ring of twelve points around a target that circles at 5 units/s, heading for the target itself
// once near, as enemies do. Tuned crowd settings (tuned:1) against the library's stock ones.
//
// Each measured frame is one world.step(1/60) after 10 s of chasing; Time is its mean wall time,
// median_ms and p90_ms its median and 90th percentile. Every half second (untimed) the agents'
// overlaps are measured: overlap is the deepest seen, in units (agents have radius 0.5), and
// deep_pairs the mean number of pairs overlapping by more than a quarter of their radii's sum.
// Agents are copies of one template (makeAgentTemplate) carrying, as enemies do, a kinematic
// body with a trigger sphere, so each frame also pays for their physics steps and trigger
// contacts with the target's capsule.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "TimedFrames.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vector3;

constexpr double FRAME = 1.0 / 60;
constexpr int WARM_UP_FRAMES = 600;  // agents close in on the target before measuring
constexpr int MEASURED_FRAMES = 600;
constexpr float TARGET_SPEED = 5.0f;  // units per second
constexpr float TARGET_CIRCLE = 20.0f;
const Vector3 FIELD_CENTRE{82, 0, 0};
constexpr int SLOTS = 12;
constexpr size_t OVERLAP_SAMPLE_FRAMES = 30;
constexpr uint32_t ENEMY_LAYER = 2;

// The playfield: ground over the game area and the outer nests with a margin, and a few rocks.
engine::NavMeshBuildInput playfield() {
    engine::NavMeshBuildInput input;
    input.addGroundRectangle(20, 144, -62, 62);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30.0f + 15.0f;
        input.addObstacle(FIELD_CENTRE + 34.0f * engine::directionFromHeading(a) + Vector3{0, 1, 0},
                          {3, 2, 2}, a);
    }
    return input;
}

// Chases a target the way enemies chase the player: straight at it within 6 units, else at its
// slot's point 5 units from it (15 beyond 16 units). A new destination every frame.
struct Chaser : engine::ComponentT<Chaser> {
    const engine::Transform* target = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    int slot = 0;

    void awake() override { agent = gameObject().getComponent<engine::NavMeshAgent>(); }

    void update() override {
        const Vector3 t = target->position();
        const float d = engine::distance(transform().position(), t);
        const Vector3 point =
            d < 6.0f ? t
                     : t + (d < 16.0f ? 5.0f : 15.0f) *
                               engine::directionFromHeading(30.0f * static_cast<float>(slot));
        agent->setDestination(point);
    }
};

// Moves the target around a circle at TARGET_SPEED.
struct Circler : engine::ComponentT<Circler> {
    void update() override {
        const auto angle =
            static_cast<float>(world().time()) * TARGET_SPEED / TARGET_CIRCLE * engine::RAD2DEG;
        transform().setPosition(FIELD_CENTRE + TARGET_CIRCLE * engine::directionFromHeading(angle));
    }
};

// The enemy every agent is copied from: what it carries is what each frame pays for. Components
// an enemy adds later (its trigger collider, its animation) belong here.
engine::GameObject* makeAgentTemplate(engine::World& world, const engine::Transform& target) {
    engine::GameObject* tmpl = world.createTemplate("enemy");
    auto* agent = tmpl->addComponent<engine::NavMeshAgent>();
    agent->setSpeed(3.5f);
    agent->setRadius(0.5f);
    agent->setStoppingDistance(1.5f);
    tmpl->addComponent<Chaser>()->target = &target;
    // Every enemy's trigger: a kinematic body moved by its agent, reporting what it touches.
    tmpl->addComponent<engine::Rigidbody>()->isKinematic = true;
    auto* trigger = tmpl->addComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    trigger->center = Vector3{0, 0.5f, 0};
    // Enemies react only to shots, never to each other.
    trigger->layer = ENEMY_LAYER;
    trigger->collidesWith = ~ENEMY_LAYER;
    return tmpl;
}

// A round body on the ground: an agent or the target.
struct Body {
    const engine::Transform* transform;
    float radius;  // units
};

struct Overlaps {
    float deepest = 0.0f;  // units
    int deepPairs = 0;     // pairs overlapping by more than a quarter of their radii's sum
};

// Overlaps between bodies on the ground plane (not timed).
Overlaps measureOverlaps(const std::vector<Body>& bodies) {
    std::vector<Vector3> at;
    for (const Body& b : bodies)
        at.push_back(b.transform->position());
    Overlaps o;
    for (size_t i = 0; i < bodies.size(); ++i) {
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const float reach = bodies[i].radius + bodies[j].radius;
            const float dx = at[i].x - at[j].x, dz = at[i].z - at[j].z;
            if (dx * dx + dz * dz >= reach * reach) continue;
            const float depth = reach - std::sqrt(dx * dx + dz * dz);
            o.deepest = std::max(o.deepest, depth);
            if (depth > 0.25f * reach) ++o.deepPairs;
        }
    }
    return o;
}

// The playfield with its target and `agents` chasers, after WARM_UP_FRAMES of chasing.
struct ChaseScene {
    engine::World world;
    std::vector<Body> members;  // the target, then every agent

    ChaseScene(uint64_t seed, int agents, bool tuned) : world(seed) {
        engine::Navigation& navigation = world.system<engine::Navigation>();
        engine::CrowdSettings settings =
            tuned ? engine::CrowdSettings{} : engine::CrowdSettings::stock();
        settings.workerThreads = 1;  // one core, as the figures in CrowdSettings.h
        navigation.setCrowdSettings(settings);
        navigation.buildNavMesh(playfield());

        engine::GameObject* player = world.createObject("player");
        player->addComponent<Circler>();
        player->addComponent<engine::NavMeshObstacle>()->setRadius(0.5f);
        auto* body = player->addComponent<engine::CapsuleCollider>();
        body->radius = 0.5f;
        body->height = 1.8f;
        player->transform().setPosition(FIELD_CENTRE + Vector3{0, 0, TARGET_CIRCLE});
        const engine::GameObject* tmpl = makeAgentTemplate(world, player->transform());
        engine::Random& random = world.random();
        members.push_back({&player->transform(), 0.5f});
        for (int i = 0; i < agents; ++i) {
            const Vector3 at{random.range(32.0f, 132.0f), 0, random.range(-50.0f, 50.0f)};
            engine::GameObject* o = world.instantiate(*tmpl, at, engine::QUATERNION_IDENTITY);
            o->getComponent<Chaser>()->slot = i % SLOTS;
            members.push_back({&o->transform(), o->getComponent<engine::NavMeshAgent>()->radius()});
        }
        for (int f = 0; f < WARM_UP_FRAMES; ++f)
            world.step(FRAME);
    }
};

// The overlaps of a scene, sampled every OVERLAP_SAMPLE_FRAMES of the frames measured.
struct SampledOverlaps {
    float deepest = 0.0f;
    int deepPairs = 0, samples = 0;

    void sample(size_t measured, const std::vector<Body>& members) {
        if (measured % OVERLAP_SAMPLE_FRAMES != 0) return;
        const Overlaps o = measureOverlaps(members);
        deepest = std::max(deepest, o.deepest);
        deepPairs += o.deepPairs;
        ++samples;
    }
    double meanDeepPairs() const { return static_cast<double>(deepPairs) / std::max(1, samples); }
};

void BM_CrowdFrame(benchmark::State& state) {
    const auto agents = static_cast<int>(state.range(0));
    const bool tuned = state.range(1) != 0;
    ChaseScene scene(1, agents, tuned);
    SampledOverlaps overlaps;
    std::vector<double> frames = timeFrames(
        state, [&scene] { scene.world.step(FRAME); },
        [&](size_t measured) { overlaps.sample(measured, scene.members); });
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10] * 1e3;
    state.counters["capacity"] = scene.world.system<engine::Navigation>().capacity();
    state.counters["overlap"] = overlaps.deepest;
    state.counters["deep_pairs"] = overlaps.meanDeepPairs();
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"agents", "tuned"})
    ->ArgsProduct({{100, 500, 1000, 2000}, {1, 0}})
    ->Iterations(MEASURED_FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The overlaps alone (untimed), over the same chase from several seeds: one seed's figure moves
// by half with any change to the crowd's path, their mean much less. deep_pairs is the mean of
// the seeds' figures (deep_pairs_min and _max the extremes), overlap the deepest of all.
void BM_CrowdOverlaps(benchmark::State& state) {
    const auto agents = static_cast<int>(state.range(0));
    const auto seeds = static_cast<uint64_t>(state.range(1));
    double sum = 0.0, least = std::numeric_limits<double>::infinity(), most = 0.0;
    float deepest = 0.0f;
    for (auto _ : state) {
        for (uint64_t seed = 1; seed <= seeds; ++seed) {
            ChaseScene scene(seed, agents, true);
            SampledOverlaps overlaps;
            for (size_t f = 1; f <= MEASURED_FRAMES; ++f) {
                scene.world.step(FRAME);
                overlaps.sample(f, scene.members);
            }
            const double pairs = overlaps.meanDeepPairs();
            sum += pairs;
            least = std::min(least, pairs);
            most = std::max(most, pairs);
            deepest = std::max(deepest, overlaps.deepest);
        }
    }
    state.counters["deep_pairs"] = sum / static_cast<double>(seeds);
    state.counters["deep_pairs_min"] = least;
    state.counters["deep_pairs_max"] = most;
    state.counters["overlap"] = deepest;
}
BENCHMARK(BM_CrowdOverlaps)
    ->ArgNames({"agents", "seeds"})
    ->Args({2000, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
