#include "player/PlayerHealth.h"

#include "engine/ui/Image.h"
#include "player/PlayerController.h"

namespace {
constexpr double FLASH_STEP_SECONDS = 0.1;
constexpr float FLASH_FADE_PER_STEP = 0.8f;
}  // namespace

void PlayerHealth::awake() {
    controller = gameObject().getComponent<PlayerController>();
    initializeHealth();
}

void PlayerHealth::initializeHealth() {
    currentHealth = startingHealth;
    // A flash cut short when the game scene was hidden must not block the flashes to come.
    stopRoutine(flash_);
    takingDamage = false;
    if (damageImage != nullptr) damageImage->setEnabled(false);
    if (healthBar != nullptr) healthBar->setFillAmount(1.0f);
}

void PlayerHealth::hitPlayer(int hitPoint) {
    if (controller == nullptr || !controller->isAlive) return;
    currentHealth -= hitPoint;
    const bool flashRunning = takingDamage;
    engine::RoutineHandle flash = startRoutine(showDamageImage());
    if (!flashRunning) flash_ = flash;
    if (healthBar != nullptr) {
        healthBar->setFillAmount(static_cast<float>(currentHealth) /
                                 static_cast<float>(startingHealth));
    }
    if (currentHealth < 0) controller->killPlayer();
}

engine::Routine PlayerHealth::showDamageImage() {
    if (takingDamage) co_return;
    takingDamage = true;
    if (damageImage == nullptr) {
        takingDamage = false;
        co_return;
    }
    const engine::Color c = damageImage->color;
    damageImage->color = {c.r, c.g, c.b, damageImageAlpha};
    co_await engine::waitSeconds(FLASH_STEP_SECONDS);
    damageImage->setEnabled(true);
    for (float i = damageImageAlpha; i > 0.0f; i -= FLASH_FADE_PER_STEP) {
        damageImage->color = {c.r, c.g, c.b, i};
        co_await engine::waitSeconds(FLASH_STEP_SECONDS);
    }
    damageImage->setEnabled(false);
    takingDamage = false;
}
