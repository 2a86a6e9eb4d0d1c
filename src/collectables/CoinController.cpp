#include "collectables/CoinController.h"

#include "app/GameController.h"
#include "collectables/CollectableAnimation.h"

void CoinController::awake() {
    if (engine::GameObject* controller = world().findWithTag("GameController")) {
        gameController = controller->getComponent<GameController>();
    }
}

void CoinController::onTriggerEnter(engine::Collider& other) {
    CollectableAnimation* animation = CollectableAnimation::collectedBy(gameObject(), other);
    if (animation == nullptr) return;
    if (gameController != nullptr) gameController->addGold();
    animation->collect();
}
