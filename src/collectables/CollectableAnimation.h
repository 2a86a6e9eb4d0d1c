#pragma once
// The movement of a pickup: it bobs up and down and spins while it waits; once collected, or
// after 10 seconds of darkening nobody collected it in, it rises fast, spinning faster, and is
// destroyed. Every pickup template carries one, beside the component that gives its effect.

#include "engine/World.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

class CollectableAnimation : public engine::ComponentT<CollectableAnimation> {
  public:
    // --- Movement ---
    static constexpr float animHeigh = 0.5f;  // bobbing height, world units
    int animHeightDirection = 1;              // +1 rising, -1 sinking
    float minY = 0.0f;                        // lower turning point: the height at start
    float maxY = 0.0f;            // upper turning point: minY + animHeigh; 2 higher once leaving
    bool collected = false;       // leaving: collected or timed out
    int rotationMultiplier = 60;  // spin, degrees per second about the pickup's own up axis
    float movementMultiplier = 0.5f;       // vertical speed, world units per second
    engine::AudioSource* sound = nullptr;  // the pickup's own source, played when collected

    // --- Hooks ---
    // Takes the turning points from the current height, the sound and its volume from the
    // profile, and starts destroyOnTimeout(10).
    void start() override;
    // One step of bobbing (or rising, when leaving), then of spin.
    void fixedUpdate() override;

    // --- Leaving ---
    // The leave movement and the pickup sound.
    void collect();
    // The leave movement without sound: up 2 units past the upper turning point at 4 units per
    // second, spinning at 120 degrees per second, then destroyed.
    void disappearAnim();
    // Lowers the red, green and blue of the pickup's material by 0.01 a hundred times, `time` /
    // 100 seconds apart, then leaves without sound. Runs whether collected or not.
    engine::Routine destroyOnTimeout(float time);

    // --- Contacts ---
    // The pickup on `pickup` that `other` collects: its animation when `other` is the survivor
    // (tagged "Player") and the pickup is still waiting, else null. A leaving pickup counts for
    // nobody, so that one pickup never counts twice.
    static CollectableAnimation* collectedBy(const engine::GameObject& pickup,
                                             const engine::Collider& other);
};
