/*
 * Looks up the game controller once on waking; a contact that collectedBy accepts counts the
 * crystal there, if one was found, before collect starts the leaving.
 */
#include "collectables/CrystalController.h"

#include "core/GameReports.h"
#include "collectables/CollectableAnimation.h"

void CrystalController::awake() {
    gameController = GameReports::find(world());
}

void CrystalController::onTriggerEnter(engine::Collider& other) {
    CollectableAnimation* animation = CollectableAnimation::collectedBy(gameObject(), other);
    if (animation == nullptr) return;
    if (gameController != nullptr) gameController->addCrystal(1);
    animation->collect();
}
