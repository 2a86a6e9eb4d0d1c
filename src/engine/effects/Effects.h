#pragma once
// Short-lived things that are only seen: sparks, glows and streaks (particles), marks lying on
// the ground that fade away (decals), renderers glowing for a moment (flashes), a shake of the
// view and tints over the whole screen. Game code starts them; the frontend draws what is live.
//
// Everything sits in pools of a fixed size made once: starting an effect never allocates, and
// when a pool is full the oldest entry makes room. The system advances them once a frame by
// scaled time (a paused game holds them) and draws its random numbers from a generator of its
// own, so effects never change what the world's generator gives the game.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace engine {

class MeshRenderer;

// A pool of a fixed number of entries, handed out in turn: the one handed out longest ago is
// the next to be reused, whether it is still live or not.
template <class T>
class RingPool {
  public:
    explicit RingPool(size_t capacity) : items_(capacity) {}

    T& acquire(size_t* index = nullptr) {
        if (index != nullptr) *index = next_;
        T& item = items_[next_];
        next_ = next_ + 1 == items_.size() ? 0 : next_ + 1;
        return item;
    }
    size_t capacity() const { return items_.size(); }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

  private:
    std::vector<T> items_;
    size_t next_ = 0;
};

struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    Vector4 color{1.0f};  // at birth; the alpha fades to 0 over the life
    float size = 0.1f;    // radius in world units at birth, shrinking to half over the life
    float age = 0.0f;
    float life = 0.0f;     // seconds; live while age < life
    float gravity = 0.0f;  // world units per second squared, downward
    float drag = 0.0f;     // fraction of the speed lost per second
    float streak = 0.0f;   // > 0: drawn as a streak this many seconds of travel long
    uint32_t generation = 0;

    bool alive() const { return age < life; }
    float fade() const { return life > 0.0f ? 1.0f - age / life : 0.0f; }  // 1 at birth
};

struct Decal {
    Vector3 position{0.0f};  // on the ground
    float radius = 1.0f;
    float angle = 0.0f;   // turn about the vertical, radians
    Vector4 color{1.0f};  // at full strength
    float age = 0.0f;
    float hold = 0.0f;  // seconds at full strength
    float fade = 0.0f;  // seconds of fading after that

    bool alive() const { return age < hold + fade; }
    float strength() const {
        if (age <= hold) return 1.0f;
        return fade > 0.0f ? glm::clamp(1.0f - (age - hold) / fade, 0.0f, 1.0f) : 0.0f;
    }
};

// A spray of particles from a point: directions within `spread` of `direction` (0: all along
// it, 1: a half sphere, 2: every way), speeds, sizes and lives picked in their ranges.
struct Burst {
    Vector3 position{0.0f};
    Vector3 direction{0.0f, 1.0f, 0.0f};
    float spread = 1.0f;
    int count = 8;
    float speedMin = 1.0f, speedMax = 3.0f;
    float sizeMin = 0.05f, sizeMax = 0.1f;
    float lifeMin = 0.2f, lifeMax = 0.4f;
    Vector4 color{1.0f};
    float gravity = 0.0f;
    float drag = 0.0f;
    float streak = 0.0f;
};

// Names a particle while it lives; a reused slot no longer answers to the old handle.
struct ParticleHandle {
    size_t index = SIZE_MAX;
    uint32_t generation = 0;
};

class Effects : public EngineSystem {
  public:
    static constexpr int ORDER = 950;  // after the game's systems; nothing depends on it
    static constexpr size_t PARTICLE_CAPACITY = 2048;
    static constexpr size_t DECAL_CAPACITY = 192;
    static constexpr size_t FLASH_CAPACITY = 96;

    explicit Effects(World& world);

    // --- Particles ---
    void burst(const Burst& burst);
    ParticleHandle emit(const Particle& particle);
    // Ends a particle before its time (a streak that follows a shot which hit); nothing when
    // the handle's particle is gone.
    void end(ParticleHandle handle);
    const std::vector<Particle>& particles() const { return particles_.items(); }
    size_t liveParticles() const;

    // --- Decals ---
    void decal(const Decal& decal);
    const std::vector<Decal>& decals() const { return decals_.items(); }
    size_t liveDecals() const;

    // --- Flashes ---
    // The object's renderers (its children's too) take `peak` as their colour at once and
    // blend back to their own over `seconds`. A flash of a flashing renderer starts it over
    // from its own colour; alpha is never touched. A destroyed object's flash is dropped.
    void flash(GameObject& object, const Vector4& peak, float seconds);
    bool flashing(const GameObject& object) const;

    // --- The view ---
    // Adds to the shake (0 to 1, decaying over about half a second); ignored while shaking
    // is turned off.
    void shake(float amount);
    bool shakeEnabled() const { return shakeEnabled_; }
    void setShakeEnabled(bool enabled);
    // How far the view is shaken this frame, in world units; zero when still.
    Vector3 shakeOffset() const;

    // A colour over the screen's edges, fading out over `seconds`; a stronger pulse replaces a
    // weaker one.
    void pulseScreen(const Vector4& color, float seconds);
    Vector4 screenPulse() const;  // its colour this frame, alpha faded
    // The whole screen darkens to `amount` (0 to 1) over `seconds`.
    void dimScreen(float amount, float seconds);
    float screenDim() const;

    // Everything stops at once: particles, decals, flashes (renderers get their own colours
    // back), shake and screen tints. A new game starts clean.
    void clear();

    void frameStep(double dt) override;
    void objectDestroyed(GameObject& object) override;

  private:
    struct Flash {
        MeshRenderer* renderer = nullptr;
        GameObject* owner = nullptr;  // the renderer's object
        Vector4 own{1.0f};
        Vector4 peak{1.0f};
        float age = 0.0f;
        float seconds = 0.0f;
    };
    void restore(Flash& flash);

    Random random_;
    RingPool<Particle> particles_;
    RingPool<Decal> decals_;
    std::vector<Flash> flashes_;  // FLASH_CAPACITY entries; free ones have no renderer
    std::vector<MeshRenderer*> found_;
    bool shakeEnabled_ = true;
    float trauma_ = 0.0f;
    double clock_ = 0.0;
    Vector4 pulse_{0.0f};
    float pulseAge_ = 0.0f, pulseSeconds_ = 0.0f;
    float dimFrom_ = 0.0f, dimTo_ = 0.0f, dimAge_ = 0.0f, dimSeconds_ = 0.0f;
    uint32_t generation_ = 0;
};

}  // namespace engine
