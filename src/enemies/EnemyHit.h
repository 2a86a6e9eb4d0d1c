#pragma once
// An enemy's bite, driven by the events of its attack animation: "hitPlayer" starts a bite
// whose damage lands 0.27 s later, "completeHit" marks it as completed. A bite completed within
// those 0.27 s does spiderHitPoint; one that is not does half (rounded toward zero). The damage
// lands whatever happens meanwhile; only the removal of the enemy's object cancels it.
//
// Sits beside the enemy's EnemyController and shares its audio source.

#include <memory>
#include <string_view>

#include "engine/World.h"
#include "engine/animation/AnimationEventReceiver.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine
class PlayerHealth;

class EnemyHit : public engine::ComponentT<EnemyHit>, public engine::AnimationEventReceiver {
  public:
    // From the bite's start to its damage, seconds of game time.
    static constexpr double BITE_SECONDS = 0.27;

    // --- Fields ---
    PlayerHealth* playerHealth = nullptr;                  // the survivor's, found at creation
    int spiderHitPoint = 20;                               // damage of one full bite
    std::shared_ptr<const engine::AudioClip> enemyAttack;  // the bite's sound
    engine::AudioSource* sound = nullptr;  // the object's audio source, found at creation
    bool isHitting = false;                // a bite is in progress and not completed

    // --- Hooks ---
    void awake() override;
    // The attack animation's moments: "hitPlayer" and "completeHit".
    void onAnimationEvent(std::string_view name) override;

    // --- The bite ---
    void hitPlayer();  // starts waitAndHitPlayer
    void completeHit() { isHitting = false; }
    engine::Routine waitAndHitPlayer();
};
