/*
 * Turns three moments of a fight, a hit, a kill and a shot fired, into effects. Each function gets
 * the world's Effects system, fills in bursts, particles or a decal and hands them over, keeping
 * nothing itself. Hits and kills reach that system through the body's world, so the body must
 * still be in one when they are called. Only a shot gives something back, the handle of its
 * tracer.
 */
#include "art/FightEffects.h"

#include "engine/World.h"

namespace art {

namespace {
const engine::Vector4 FLASH_PEAK{3.0f, 2.7f, 2.3f, 1.0f};  // brighter than white: a glow
constexpr float FLASH_SECONDS = 0.12f;
const engine::Vector4 DROPS{0.7f, 1.0f, 0.25f, 0.9f};     // the spiders' glowing ichor
const engine::Vector4 REMAINS{0.42f, 0.52f, 0.08f, 0.85f};  // ichor soaking in
constexpr float REMAINS_SECONDS = 9.0f;
constexpr float REMAINS_FADE_SECONDS = 4.0f;
constexpr float BIG_KILL_SHAKE = 0.35f;

// The flash at the muzzle: a hot glow, a few sparks thrown forward.
const engine::Vector4 MUZZLE_GLOW{1.0f, 0.8f, 0.35f, 0.95f};
constexpr float MUZZLE_GLOW_SIZE = 0.55f;
constexpr float MUZZLE_GLOW_SECONDS = 0.08f;
// The tracer: a bright streak riding with the shot, this many seconds of its flight long.
const engine::Vector4 TRACER_COLOR{1.0f, 0.9f, 0.55f, 0.9f};
constexpr float TRACER_SIZE = 0.1f;
constexpr float TRACER_STREAK_SECONDS = 0.07f;
}  // namespace

void showShotHit(engine::GameObject& body, const engine::Vector3& at) {
    auto& effects = body.world()->system<engine::Effects>();
    effects.flash(body, FLASH_PEAK, FLASH_SECONDS);
    // Only the level part of the way from the body's position to the hit counts, then 0.6 is added
    // upwards. A body at (2, 0, 3) hit at (2.3, 1, 3.4) leaves (0.3, 0, 0.4), so the spray goes
    // along (0.6, 0.6, 0.8). A hit straight above the position leaves no length to normalize, and
    // the spray goes up.
    engine::Vector3 out = at - body.transform().position();
    out.y = 0.0f;
    engine::Burst spray;
    spray.position = at;
    spray.direction = glm::length(out) > 1e-4f ? glm::normalize(out) + engine::Vector3{0, 0.6f, 0}
                                               : engine::VECTOR_UP;
    spray.spread = 0.8f;
    spray.count = 7;
    spray.speedMin = 2.0f;
    spray.speedMax = 5.5f;
    spray.sizeMin = 0.06f;
    spray.sizeMax = 0.13f;
    spray.lifeMin = 0.25f;
    spray.lifeMax = 0.45f;
    spray.color = DROPS;
    spray.gravity = 12.0f;
    spray.streak = 0.03f;
    effects.burst(spray);
}

void showKill(engine::GameObject& body, float radius, bool big) {
    auto& effects = body.world()->system<engine::Effects>();
    const engine::Vector3 ground = body.transform().position();
    engine::Burst burst;
    // Sizes follow the radius: for 0.5 the burst starts 0.4 above the body's position, drops fly
    // at up to 6 and the remains get a radius of 0.85.
    burst.position = ground + engine::Vector3{0.0f, radius * 0.8f, 0.0f};
    burst.direction = engine::VECTOR_UP;
    burst.spread = 1.4f;
    burst.count = big ? 36 : 22;
    burst.speedMin = 2.0f;
    burst.speedMax = 4.0f + radius * 4.0f;
    burst.sizeMin = 0.08f;
    burst.sizeMax = 0.12f + radius * 0.12f;
    burst.lifeMin = 0.4f;
    burst.lifeMax = 0.8f;
    burst.color = DROPS;
    burst.gravity = 14.0f;
    burst.drag = 1.0f;
    effects.burst(burst);
    engine::Particle glow;
    glow.position = burst.position;
    glow.color = {1.0f, 0.85f, 0.5f, 0.8f};
    glow.size = radius * 1.8f;
    glow.life = 0.22f;
    effects.emit(glow);
    engine::Decal remains;
    // The splat lies at height zero, whatever the body's own height.
    remains.position = {ground.x, 0.0f, ground.z};
    remains.radius = radius * 1.7f;
    // The frame number turns the splat, so no random number is drawn: frame 725 gives 5 degrees.
    // Kills in the same frame get the same angle.
    remains.angle = glm::radians(static_cast<float>(body.world()->frameCount() % 360));
    remains.color = REMAINS;
    remains.hold = REMAINS_SECONDS;
    remains.fade = REMAINS_FADE_SECONDS;
    effects.decal(remains);
    if (big) effects.shake(BIG_KILL_SHAKE);
}

// What a shot leaving the muzzle at `at` along `direction` looks like; the tracer's handle,
// for the shot to end it when it hits.
engine::ParticleHandle showShot(engine::World& world, const engine::Vector3& at,
                                const engine::Vector3& direction, float speed, float lifetime) {
    auto& effects = world.system<engine::Effects>();
    engine::Particle glow;
    glow.position = at + direction * 0.15f;
    glow.color = MUZZLE_GLOW;
    glow.size = MUZZLE_GLOW_SIZE;
    glow.life = MUZZLE_GLOW_SECONDS;
    effects.emit(glow);
    engine::Burst sparks;
    sparks.position = at;
    sparks.direction = direction;
    sparks.spread = 0.45f;
    sparks.count = 4;
    sparks.speedMin = 4.0f;
    sparks.speedMax = 9.0f;
    sparks.sizeMin = 0.03f;
    sparks.sizeMax = 0.05f;
    sparks.lifeMin = 0.05f;
    sparks.lifeMax = 0.12f;
    sparks.color = MUZZLE_GLOW;
    sparks.streak = 0.02f;
    effects.burst(sparks);
    engine::Particle tracer;
    tracer.position = at;
    // The tracer flies by itself, so `direction` must have length one for it to move at `speed`.
    // It lasts for `lifetime` unless it is ended earlier through the handle.
    tracer.velocity = direction * speed;
    tracer.color = TRACER_COLOR;
    tracer.size = TRACER_SIZE;
    tracer.life = lifetime;
    tracer.streak = TRACER_STREAK_SECONDS;
    return effects.emit(tracer);
}

}  // namespace art
