#include "collectables/CrystalController.h"

#include "app/GameController.h"
#include "collectables/CollectableAnimation.h"

void CrystalController::awake() {
    if (engine::GameObject* controller = world().findWithTag("GameController")) {
        gameController = controller->getComponent<GameController>();
    }
}

void CrystalController::onTriggerEnter(engine::Collider& other) {
    CollectableAnimation* animation = CollectableAnimation::collectedBy(gameObject(), other);
    if (animation == nullptr) return;
    if (gameController != nullptr) gameController->addCrystal();
    animation->collect();
}
