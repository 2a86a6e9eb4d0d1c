/*
 * Runs short-lived visual effects: particles, decals, colour flashes on renderers, and a shake,
 * pulse and dim for the view. Calls such as burst, flash or dimScreen set up state with an age of
 * 0, frameStep moves that state on, and the const getters work out the current value from it. A
 * flash borrows the colour of a renderer's material and has to give it back, which restore does
 * when the flash runs out or everything is cleared.
 */
#include "engine/effects/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
constexpr uint64_t EFFECTS_SEED = 0x5eed0f5a11ull;
// At this rate a full shake of 1 dies away in half a second.
constexpr float SHAKE_DECAY_PER_SECOND = 2.0f;
constexpr float SHAKE_REACH = 0.35f;  // world units at full shake
constexpr float SHAKE_FREQUENCY = 23.0f;
}  // namespace

Effects::Effects(World& world)
    : random_(EFFECTS_SEED),
      particles_(PARTICLE_CAPACITY),
      decals_(DECAL_CAPACITY),
      flashes_(FLASH_CAPACITY) {
    (void)world;
    found_.reserve(16);
}

// --- Particles ---

void Effects::burst(const Burst& b) {
    const float along = glm::length(b.direction);
    const Vector3 main = along > 1e-6f ? b.direction / along : Vector3{0.0f};
    for (int i = 0; i < b.count; ++i) {
        // A height drawn evenly from [-1, 1] and an even turn around the axis give directions
        // spread evenly over the unit sphere. The max below keeps rounding from handing sqrt a
        // negative number.
        const float z = random_.range(-1.0f, 1.0f);
        const float turn = random_.range(0.0f, 6.2831853f);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vector3 any{ring * std::cos(turn), z, ring * std::sin(turn)};
        // A spread of 0 sends every particle straight along the direction, and larger values widen
        // the cone. Without a direction the particles fly all ways; if the sum cancels out, the
        // random direction stands in, so there is no division by zero.
        Vector3 way = main + any * b.spread;
        const float length = glm::length(way);
        way = length > 1e-6f ? way / length : any;
        Particle p;
        p.position = b.position;
        p.velocity = way * random_.range(b.speedMin, b.speedMax);
        p.color = b.color;
        p.size = random_.range(b.sizeMin, b.sizeMax);
        p.life = random_.range(b.lifeMin, b.lifeMax);
        p.gravity = b.gravity;
        p.drag = b.drag;
        p.streak = b.streak;
        emit(p);
    }
}

ParticleHandle Effects::emit(const Particle& particle) {
    size_t index = 0;
    Particle& slot = particles_.acquire(&index);
    slot = particle;
    slot.age = 0.0f;
    // A new number for each particle lets end() tell a handle to an earlier particle in this slot
    // from one to the present particle.
    slot.generation = ++generation_;
    return {index, slot.generation};
}

void Effects::end(ParticleHandle handle) {
    if (handle.index >= particles_.capacity()) return;
    Particle& p = particles_.items()[handle.index];
    // Cuts the life down to the age reached, so a particle of life 2 ended at age 0.5 gets life
    // 0.5. The min keeps a particle that is already past its life from being given more.
    if (p.generation == handle.generation) p.life = std::min(p.life, p.age);
}

size_t Effects::liveParticles() const {
    return static_cast<size_t>(std::count_if(particles_.items().begin(), particles_.items().end(),
                                             [](const Particle& p) { return p.alive(); }));
}

// --- Decals ---

void Effects::decal(const Decal& d) {
    Decal& slot = decals_.acquire();
    slot = d;
    slot.age = 0.0f;
}

size_t Effects::liveDecals() const {
    return static_cast<size_t>(std::count_if(decals_.items().begin(), decals_.items().end(),
                                             [](const Decal& d) { return d.alive(); }));
}

// --- Flashes ---

void Effects::flash(GameObject& object, const Vector4& peak, float seconds) {
    found_.clear();
    object.getComponentsInChildren(found_);
    for (MeshRenderer* renderer : found_) {
        // A renderer that is already flashing keeps its entry and the colour saved at the first
        // flash; saving again would take the flash colour for its own.
        auto entry = std::find_if(flashes_.begin(), flashes_.end(),
                                  [renderer](const Flash& f) { return f.renderer == renderer; });
        if (entry == flashes_.end()) {
            entry = std::find_if(flashes_.begin(), flashes_.end(),
                                 [](const Flash& f) { return f.renderer == nullptr; });
            if (entry == flashes_.end()) return;  // full: this one goes without
            entry->renderer = renderer;
            entry->owner = &renderer->gameObject();
            entry->own = renderer->material.color;
        }
        // The alpha stays the renderer's own, so a flash changes the colour but not the opacity.
        entry->peak = {peak.x, peak.y, peak.z, entry->own.w};
        entry->age = 0.0f;
        entry->seconds = std::max(seconds, 1e-3f);
        renderer->material.color = entry->peak;
    }
}

// The owner is the object that carries the renderer, so a parent does not count as flashing merely
// because its children do.
bool Effects::flashing(const GameObject& object) const {
    return std::any_of(flashes_.begin(), flashes_.end(), [&object](const Flash& f) {
        return f.renderer != nullptr && f.owner == &object;
    });
}

// Puts back the colour saved when the flash began, overwriting any colour set in the meantime, and
// frees the entry. A free entry has a null renderer and passes through unharmed.
void Effects::restore(Flash& flash) {
    if (flash.renderer != nullptr) flash.renderer->material.color = flash.own;
    flash = Flash{};
}

// --- The view ---

void Effects::shake(float amount) {
    if (!shakeEnabled_) return;
    trauma_ = std::clamp(trauma_ + amount, 0.0f, 1.0f);
}

void Effects::setShakeEnabled(bool enabled) {
    shakeEnabled_ = enabled;
    if (!enabled) trauma_ = 0.0f;
}

Vector3 Effects::shakeOffset() const {
    if (trauma_ <= 0.0f) return Vector3{0.0f};
    // Strength grows with the square of the trauma, so small knocks stay small; the sway is a
    // mix of incommensurate waves, smooth but never repeating in step.
    const float reach = trauma_ * trauma_ * SHAKE_REACH;
    const auto t = static_cast<float>(clock_) * SHAKE_FREQUENCY;
    // The weights 0.6 and 0.4 add up to 1, so neither axis goes beyond reach. A trauma of 0.5
    // gives 0.25 * 0.35 = 0.0875 units at most.
    return {reach * (std::sin(t) * 0.6f + std::sin(t * 1.73f + 1.1f) * 0.4f), 0.0f,
            reach * (std::sin(t * 1.31f + 2.3f) * 0.6f + std::sin(t * 2.17f) * 0.4f)};
}

void Effects::pulseScreen(const Vector4& color, float seconds) {
    // A pulse weaker than what is left of the current one is dropped: after half its time a pulse
    // of alpha 0.8 stands at 0.4, so 0.3 is ignored and 0.5 takes over.
    if (color.w < screenPulse().w) return;
    pulse_ = color;
    pulseAge_ = 0.0f;
    pulseSeconds_ = std::max(seconds, 1e-3f);
}

Vector4 Effects::screenPulse() const {
    // Also keeps the division below from a duration of 0, as clear() leaves it.
    if (pulseAge_ >= pulseSeconds_) return Vector4{0.0f};
    return {pulse_.x, pulse_.y, pulse_.z, pulse_.w * (1.0f - pulseAge_ / pulseSeconds_)};
}

void Effects::dimScreen(float amount, float seconds) {
    // Must be read before the other fields change, so that a new dim starts from the level now on
    // screen. Halfway from 0 to 1, a call with amount 0 fades back from 0.5. With 0 seconds the
    // new level holds at once.
    dimFrom_ = screenDim();
    dimTo_ = std::clamp(amount, 0.0f, 1.0f);
    dimAge_ = 0.0f;
    dimSeconds_ = std::max(seconds, 0.0f);
}

float Effects::screenDim() const {
    // Unlike the pulse, a finished dim stays at its target until another call changes it.
    if (dimAge_ >= dimSeconds_) return dimTo_;
    return dimFrom_ + (dimTo_ - dimFrom_) * (dimAge_ / dimSeconds_);
}

void Effects::clear() {
    for (Particle& p : particles_.items())
        p.life = 0.0f;
    for (Decal& d : decals_.items())
        d = Decal{};
    // Flashes are restored and not just dropped, or the renderers would keep their flash colour.
    for (Flash& f : flashes_)
        restore(f);
    trauma_ = 0.0f;
    pulseSeconds_ = 0.0f;
    pulseAge_ = 0.0f;
    dimFrom_ = dimTo_ = 0.0f;
    dimSeconds_ = dimAge_ = 0.0f;
}

// --- The frame ---

void Effects::frameStep(double dt) {
    const auto step = static_cast<float>(dt);
    // A step of 0 leaves every effect where it is, the shake's sway included, since clock_ stands
    // still too.
    if (step <= 0.0f) return;
    clock_ += dt;
    for (Particle& p : particles_.items()) {
        if (!p.alive()) continue;
        p.age += step;
        p.velocity.y -= p.gravity * step;
        // The floor of 0 matters on long steps: drag 5 over 0.3 seconds would give a factor of
        // -0.5 and throw the particle backwards.
        p.velocity *= std::max(0.0f, 1.0f - p.drag * step);
        p.position += p.velocity * step;
    }
    for (Decal& d : decals_.items()) {
        if (d.alive()) d.age += step;
    }
    for (Flash& f : flashes_) {
        if (f.renderer == nullptr) continue;
        f.age += step;
        if (f.age >= f.seconds) {
            restore(f);
            continue;
        }
        const float t = f.age / f.seconds;
        // Fades in a straight line from the peak to the saved colour: a quarter of the way
        // through, a quarter of the difference is gone.
        f.renderer->material.color = f.peak + (f.own - f.peak) * t;
    }
    trauma_ = std::max(0.0f, trauma_ - SHAKE_DECAY_PER_SECOND * step);
    if (pulseAge_ < pulseSeconds_) pulseAge_ += step;
    if (dimAge_ < dimSeconds_) dimAge_ += step;
}

void Effects::objectDestroyed(GameObject& object) {
    for (Flash& f : flashes_) {
        // The entry is dropped without restoring the colour, so the renderer of an object being
        // destroyed is not touched now or in a later frame.
        if (f.owner == &object) f = Flash{};
    }
}

}  // namespace engine
