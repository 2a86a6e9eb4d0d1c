/*
 * Adds one gold on the first accepted contact; collecting then marks the pickup, so later contacts
 * add nothing, and without a game controller the coin still leaves.
 */
#include "collectables/CoinController.h"

#include "core/GameReports.h"
#include "collectables/CollectableAnimation.h"

void CoinController::awake() {
    gameController = GameReports::find(world());
}

void CoinController::onTriggerEnter(engine::Collider& other) {
    CollectableAnimation* animation = CollectableAnimation::collectedBy(gameObject(), other);
    if (animation == nullptr) return;
    if (gameController != nullptr) gameController->addGold(1);
    animation->collect();
}
