// The effects' pools, their fading, flashes of renderers, the view's shake and the screen's
// tints.
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "engine/effects/Effects.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::Decal;
using engine::Effects;
using engine::Particle;
using engine::Vector3;
using engine::Vector4;

// Drives the effects system of a small world by stepping fixed frames of a sixtieth of a second
// and reading its state between them. Particles and decals are watched through references into
// their pools, which works because the storage never moves and a dead entry can still be read.
// Flashes are judged by the colour of the renderers' materials, and the shake and the tints by the
// values the system reports. Each test makes its own world, so no effect carries over.
constexpr double FRAME = 1.0 / 60.0;

void run(engine::World& world, double seconds) {
    // The small margin absorbs the rounding of the summed frames. Without it, 0.25 s could take a
    // sixteenth frame instead of 15.
    for (double t = 0.0; t < seconds - 1e-9; t += FRAME)
        world.step(FRAME);
}

Particle spark(float life) {
    Particle p;
    p.life = life;
    return p;
}

}  // namespace

TEST(Effects, PoolsNeverGrowAndHandTheOldestOnWhenFull) {
    engine::World world;
    auto& effects = world.system<Effects>();
    const std::vector<Particle>& particles = effects.particles();
    const Particle* storage = particles.data();
    engine::Burst burst;
    burst.count = static_cast<int>(Effects::PARTICLE_CAPACITY) + 100;
    // Equal ends give every particle the same life, so none is dead before the count is checked.
    burst.lifeMin = burst.lifeMax = 1.0f;
    effects.burst(burst);
    EXPECT_EQ(particles.size(), Effects::PARTICLE_CAPACITY);
    EXPECT_EQ(particles.data(), storage) << "no allocation, ever";
    EXPECT_EQ(effects.liveParticles(), Effects::PARTICLE_CAPACITY);

    // The burst went round once and 100 further: the next particle takes the slot handed out
    // longest ago, live or not, and the old handle no longer reaches it.
    const engine::ParticleHandle oldest{100, particles[100].generation};
    const engine::ParticleHandle next = effects.emit(spark(0.5f));
    EXPECT_EQ(next.index, 100u);
    effects.end(oldest);
    EXPECT_TRUE(particles[100].alive()) << "a handle ends only its own particle";
    effects.end(next);
    EXPECT_FALSE(particles[100].alive());

    // Two full rounds: decal number DECAL_CAPACITY lands in slot 0 again, which the radius, set to
    // the running number, makes visible.
    for (size_t i = 0; i < Effects::DECAL_CAPACITY * 2; ++i) {
        Decal d;
        d.hold = 5.0f;
        d.radius = static_cast<float>(i);
        effects.decal(d);
    }
    EXPECT_EQ(effects.decals().size(), Effects::DECAL_CAPACITY);
    EXPECT_EQ(effects.liveDecals(), Effects::DECAL_CAPACITY);
    EXPECT_FLOAT_EQ(effects.decals()[0].radius, static_cast<float>(Effects::DECAL_CAPACITY))
        << "the newest replaced the oldest";
}

TEST(Effects, ParticlesAndDecalsFadeOutInScaledTime) {
    engine::World world;
    auto& effects = world.system<Effects>();
    Particle moving = spark(0.5f);
    moving.velocity = {2.0f, 0.0f, 0.0f};
    const engine::ParticleHandle handle = effects.emit(moving);
    Decal d;
    d.hold = 1.0f;
    d.fade = 2.0f;
    effects.decal(d);
    const Particle& p = effects.particles()[handle.index];
    const Decal& mark = effects.decals()[0];

    run(world, 0.25);
    // 0.25 s of a 0.5 s life leaves half the strength, and at 2 units a second the particle has
    // moved 0.5.
    EXPECT_NEAR(p.fade(), 0.5f, 0.05f);
    EXPECT_NEAR(p.position.x, 0.5f, 0.05f);
    world.setTimeScale(0.0);
    // The world still steps for these 60 frames, but scaled time stands still.
    run(world, 1.0);
    EXPECT_NEAR(p.fade(), 0.5f, 0.05f) << "a paused game holds its effects";
    world.setTimeScale(1.0);
    run(world, 0.3);
    // 0.25 + 0.3 = 0.55 s of scaled time, just past its life of 0.5 s.
    EXPECT_FALSE(p.alive());
    EXPECT_EQ(effects.liveParticles(), 0u);

    // The decal is 0.55 s old, still within its hold of 1 s.
    EXPECT_FLOAT_EQ(mark.strength(), 1.0f) << "full strength while held";
    run(world, 1.5);  // 2.05 s old: about half way through its fade
    // The fade began at 1 s and lasts 2 s: 1 - (2.05 - 1) / 2 = 0.475.
    EXPECT_NEAR(mark.strength(), 0.475f, 0.03f);
    run(world, 1.5);
    // 3.55 s old, beyond the 1 + 2 = 3 s of hold and fade.
    EXPECT_FALSE(mark.alive());
    EXPECT_EQ(effects.liveDecals(), 0u);
}

TEST(Effects, AnEndedStreakStopsAtOnce) {
    engine::World world;
    auto& effects = world.system<Effects>();
    Particle tracer = spark(3.0f);
    tracer.streak = 0.1f;
    const engine::ParticleHandle handle = effects.emit(tracer);
    run(world, 0.2);
    // The tracer has 2.8 s of life left, so only this call can account for its death.
    effects.end(handle);
    EXPECT_FALSE(effects.particles()[handle.index].alive());
    effects.end(engine::ParticleHandle{});  // none: nothing happens
}

TEST(Effects, AFlashGlowsAndGivesTheRenderersTheirOwnColourBack) {
    engine::World world;
    auto& effects = world.system<Effects>();
    engine::GameObject* body = world.createObject("body");
    const Vector4 own{0.4f, 0.5f, 0.6f, 0.8f};
    auto* renderer = body->addComponent<engine::MeshRenderer>("mesh", engine::Material(own));
    // Sits on a child object, to show that a flash reaches renderers below the body it is given.
    auto* limb = world.createObject("limb", body)->addComponent<engine::MeshRenderer>("mesh");

    effects.flash(*body, {3.0f, 2.0f, 1.0f, 1.0f}, 0.2f);
    EXPECT_EQ(renderer->material.color, (Vector4{3.0f, 2.0f, 1.0f, 0.8f})) << "alpha kept";
    EXPECT_EQ(limb->material.color, (Vector4{3.0f, 2.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(effects.flashing(*body));
    run(world, 0.1);
    EXPECT_GT(renderer->material.color.x, own.x);
    EXPECT_LT(renderer->material.color.x, 3.0f) << "blending back";
    // The material now shows a blended colour. Taking that as the colour to return to would leave
    // the body tinted for good.
    effects.flash(*body, {3.0f, 2.0f, 1.0f, 1.0f}, 0.2f);  // again while flashing
    run(world, 0.25);
    EXPECT_EQ(renderer->material.color, own) << "its own colour, not the flash's middle";
    EXPECT_EQ(limb->material.color, Vector4{1.0f});
    EXPECT_FALSE(effects.flashing(*body));

    // A body destroyed while it flashes is forgotten; the next flashes go on.
    effects.flash(*body, Vector4{2.0f}, 0.2f);
    world.destroy(body);
    // The flash has time left when this step runs, so its update meets a body that is gone and
    // must not write to its renderers.
    world.step(FRAME);
    engine::GameObject* other = world.createObject("other");
    auto* otherRenderer = other->addComponent<engine::MeshRenderer>("mesh");
    effects.flash(*other, Vector4{2.0f}, 0.1f);
    run(world, 0.2);
    EXPECT_EQ(otherRenderer->material.color, Vector4{1.0f});
}

TEST(Effects, TheShakeDecaysAndStaysStillWhenTurnedOff) {
    engine::World world;
    auto& effects = world.system<Effects>();
    EXPECT_EQ(effects.shakeOffset(), Vector3{0.0f});
    effects.shake(0.8f);
    float furthest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        world.step(FRAME);
        // The largest of ten frames is kept, as the offset of a single frame may happen to be
        // small.
        furthest = std::max(furthest, glm::length(effects.shakeOffset()));
    }
    EXPECT_GT(furthest, 0.05f);
    run(world, 1.0);
    EXPECT_EQ(effects.shakeOffset(), Vector3{0.0f}) << "gone within a second";

    effects.shake(0.8f);
    effects.setShakeEnabled(false);
    world.step(FRAME);
    EXPECT_EQ(effects.shakeOffset(), Vector3{0.0f}) << "turning it off stops a running shake";
    // A shake asked for while the setting is off must not start either.
    effects.shake(1.0f);
    world.step(FRAME);
    EXPECT_EQ(effects.shakeOffset(), Vector3{0.0f});
}

TEST(Effects, ScreenTintsFadeAndClearEndsEverything) {
    engine::World world;
    auto& effects = world.system<Effects>();
    effects.pulseScreen({1.0f, 0.0f, 0.0f, 0.6f}, 0.5f);
    effects.pulseScreen({1.0f, 1.0f, 1.0f, 0.2f}, 0.5f);
    EXPECT_EQ(effects.screenPulse(), (Vector4{1.0f, 0.0f, 0.0f, 0.6f})) << "the weaker waits";
    run(world, 0.25);
    // Half of the 0.5 s has passed, so half of the alpha remains: 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(effects.screenPulse().w, 0.3f, 0.02f);
    run(world, 0.3);
    EXPECT_EQ(effects.screenPulse().w, 0.0f);

    effects.dimScreen(0.5f, 2.0f);
    run(world, 1.0);
    // One of the two seconds gives half of the target: 0.5 * 0.5 = 0.25. Unlike a pulse, the dim
    // then stays until it is cleared.
    EXPECT_NEAR(effects.screenDim(), 0.25f, 0.01f);
    run(world, 2.0);
    EXPECT_FLOAT_EQ(effects.screenDim(), 0.5f) << "held once reached";

    engine::GameObject* body = world.createObject("body");
    auto* renderer = body->addComponent<engine::MeshRenderer>("mesh");
    effects.flash(*body, Vector4{3.0f}, 1.0f);
    effects.decal(Decal{.hold = 5.0f});
    effects.emit(spark(5.0f));
    effects.shake(1.0f);
    // No frame is stepped after these effects start, so their end comes from the clearing itself,
    // which must also give the flashed renderer its colour back at once.
    effects.clear();
    EXPECT_EQ(effects.liveParticles(), 0u);
    EXPECT_EQ(effects.liveDecals(), 0u);
    EXPECT_EQ(renderer->material.color, Vector4{1.0f});
    EXPECT_EQ(effects.shakeOffset(), Vector3{0.0f});
    EXPECT_EQ(effects.screenDim(), 0.0f);
}

TEST(Effects, DrawFromTheirOwnNumbersNotTheWorlds) {
    // Both worlds share a seed, so their generators give equal numbers unless something draws from
    // one of them. The burst in one would shift its sequence if effects used the world's
    // generator, and visual effects could then change the course of a game.
    engine::World quiet(5), busy(5);
    engine::Burst burst;
    burst.count = 50;
    busy.system<Effects>().burst(burst);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(quiet.random().nextUInt32(), busy.random().nextUInt32());
}
