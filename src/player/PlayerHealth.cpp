#include "player/PlayerHealth.h"

#include "player/PlayerController.h"

void PlayerHealth::hitPlayer(int hitPoint) {
    const auto* controller = gameObject().getComponent<PlayerController>();
    if (controller == nullptr || !controller->isAlive) return;
    currentHealth -= hitPoint;
}
