#pragma once
// The survivor's hit points: the health bar, a short flash of the damage overlay on each hit,
// and the death once the hit points fall below zero (exactly zero is still alive). Each hit
// is also felt: the body flashes red, the screen's edges pulse, a hurt sound plays and a big
// hit shakes the view.

#include <memory>

#include "engine/World.h"

namespace engine {
class AudioSource;
class Image;
struct AudioClip;
}  // namespace engine
class PlayerController;

class PlayerHealth : public engine::ComponentT<PlayerHealth> {
  public:
    // --- Fields ---
    int startingHealth = 100;                // hit points at the start of a game
    engine::Image* healthBar = nullptr;      // fill = currentHealth / startingHealth
    int currentHealth = 0;                   // hit points left; may become negative
    PlayerController* controller = nullptr;  // on this object, found at creation
    engine::Image* damageImage = nullptr;    // the damage overlay; disabled between flashes
    float damageImageAlpha = 0.4f;           // opacity of the overlay as a flash starts
    bool takingDamage = false;               // a flash is running
    std::shared_ptr<const engine::AudioClip> hurtAudio;  // played on each hit
    engine::AudioSource* hurtSource = nullptr;           // its own source; none: silent

    // Hits of this many hit points and more shake the view, harder the bigger they are.
    static constexpr int BIG_HIT = 15;

    // --- Hooks ---
    void awake() override;

    // --- Operations ---
    // A new game: full health, full bar, no overlay and no flash left over.
    void initializeHealth();
    // A bite of `hitPoint` hit points, ignored once the survivor is dead; hits during a flash
    // count but start no second flash.
    void hitPlayer(int hitPoint);
    // The flash of the overlay: 0.1 s after the hit it shows at damageImageAlpha, fading in
    // steps of 0.8 every 0.1 s (seconds of game time).
    engine::Routine showDamageImage();

  private:
    void showHurt(int hitPoint);  // what the survivor feels of a hit beside the overlay

    engine::RoutineHandle flash_;  // the running flash, if any
};
