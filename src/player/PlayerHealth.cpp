/*
 * Applies hits to the survivor's health and runs their feedback. hitPlayer drops hits on a dead
 * survivor, lowers currentHealth, starts the effects and the overlay routine, updates the bar and
 * only then checks for death. The overlay fades over several steps of game time, with takingDamage
 * as the lock against a second flash and flash_ as the handle that lets initializeHealth cut it
 * short.
 */
#include "player/PlayerHealth.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/effects/Effects.h"
#include "engine/ui/Image.h"
#include "player/PlayerController.h"
#include "progress/GameData.h"

namespace {
constexpr double FLASH_STEP_SECONDS = 0.1;
constexpr float FLASH_FADE_PER_STEP = 0.8f;

const engine::Vector4 HURT_BODY{3.0f, 0.35f, 0.3f, 1.0f};  // the body glows red
constexpr float HURT_BODY_SECONDS = 0.25f;
const engine::Vector4 HURT_EDGES{0.85f, 0.0f, 0.0f, 0.55f};  // the screen's edges, at the hit
constexpr float HURT_EDGES_SECONDS = 0.45f;
constexpr float SHAKE_PER_HIT_POINT = 0.022f;
constexpr float MAX_HIT_SHAKE = 0.8f;
}  // namespace

void PlayerHealth::awake() {
    controller = gameObject().getComponent<PlayerController>();
    initializeHealth();
}

void PlayerHealth::initializeHealth() {
    currentHealth = startingHealth;
    // A flash cut short when the game scene was hidden must not block the flashes to come.
    stopRoutine(flash_);
    // A stopped routine never reaches its own last lines, so the flag and the overlay are put back
    // by hand here.
    takingDamage = false;
    if (damageImage != nullptr) damageImage->setEnabled(false);
    if (healthBar != nullptr) healthBar->setFillAmount(1.0f);
    if (hurtSource != nullptr && progress::GameData::loadedGame != nullptr) {
        hurtSource->setVolume(progress::GameData::loadedGame->sfxVolume);
    }
}

void PlayerHealth::hitPlayer(int hitPoint) {
    if (controller == nullptr || !controller->isAlive) return;
    currentHealth -= hitPoint;
    showHurt(hitPoint);
    const bool flashRunning = takingDamage;
    engine::RoutineHandle flash = startRoutine(showDamageImage());
    // During a flash the new routine ends at once on takingDamage; storing its handle would lose
    // the one stopRoutine needs.
    if (!flashRunning) flash_ = flash;
    if (healthBar != nullptr) {
        healthBar->setFillAmount(static_cast<float>(currentHealth) /
                                 static_cast<float>(startingHealth));
    }
    if (currentHealth < 0) controller->killPlayer();
}

void PlayerHealth::showHurt(int hitPoint) {
    auto& effects = world().system<engine::Effects>();
    effects.flash(gameObject(), HURT_BODY, HURT_BODY_SECONDS);
    effects.pulseScreen(HURT_EDGES, HURT_EDGES_SECONDS);
    if (hitPoint >= BIG_HIT) {
        // A hit of 15 shakes by 0.33; the cap of 0.8 takes over from 37 hit points on.
        effects.shake(std::min(MAX_HIT_SHAKE, static_cast<float>(hitPoint) * SHAKE_PER_HIT_POINT));
    }
    if (hurtSource != nullptr && hurtAudio != nullptr) {
        hurtSource->setClip(hurtAudio);
        hurtSource->play();
    }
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
    // With the default alpha of 0.4 the body runs once: 0.4 is shown for 0.1 s, then i is -0.4 and
    // the loop ends. Only an alpha above 0.8 gives a second step.
    for (float i = damageImageAlpha; i > 0.0f; i -= FLASH_FADE_PER_STEP) {
        damageImage->color = {c.r, c.g, c.b, i};
        co_await engine::waitSeconds(FLASH_STEP_SECONDS);
    }
    damageImage->setEnabled(false);
    takingDamage = false;
}
