/*
 * Turns two animation events into a delayed bite: the start event launches a routine that waits,
 * then reads the shared isHitting flag, which the completion event may have cleared meanwhile.
 */
#include "enemies/EnemyHit.h"

#include "engine/audio/AudioSource.h"
#include "player/PlayerHealth.h"

void EnemyHit::awake() {
    if (engine::GameObject* survivor = world().findWithTag("Player")) {
        playerHealth = survivor->getComponent<PlayerHealth>();
    }
    sound = gameObject().getComponent<engine::AudioSource>();
}

void EnemyHit::onAnimationEvent(std::string_view name) {
    if (name == "hitPlayer") {
        hitPlayer();
    } else if (name == "completeHit") {
        completeHit();
    }
}

void EnemyHit::hitPlayer() {
    startRoutine(waitAndHitPlayer());
}

engine::Routine EnemyHit::waitAndHitPlayer() {
    isHitting = true;
    if (sound != nullptr) {
        sound->setClip(enemyAttack);
        sound->loop = false;
        sound->play();
    }
    co_await engine::waitSeconds(BITE_SECONDS);
    // Read after the wait, so a completion event during it counts: with spiderHitPoint 15 a
    // completed bite does 15, an uncompleted one 15 / 2 = 7.
    const int damage = isHitting ? spiderHitPoint / 2 : spiderHitPoint;
    if (playerHealth != nullptr) playerHealth->hitPlayer(damage);
    isHitting = false;
}
