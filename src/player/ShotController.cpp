/*
 * Reports a shot to the game and ends it after a hit. start finds the GameReports that also
 * receives the later addHit. destroyShotAfterHit lets only the first hit through and starts the
 * routine that disables the shot, plays the sound and destroys it.
 */
#include "player/ShotController.h"

#include <vector>

#include "core/GameReports.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "player/ShotSoundController.h"

namespace {
constexpr double AFTER_HIT_SECONDS = 0.4;
}

void ShotController::start() {
    controller = GameReports::find(world());
    if (controller != nullptr) controller->addShot();
}

void ShotController::onDestroy() {
    // Covers a shot destroyed without a hit, whose tracer destroyShotAfterHit has not ended.
    if (auto* effects = world().findSystem<engine::Effects>()) effects->end(tracer);
}

void ShotController::destroyShotAfterHit() {
    // A shot hits once: the game's hits can never outnumber its shots.
    if (hit_) return;
    hit_ = true;
    world().system<engine::Effects>().end(tracer);
    startRoutine(destroyShotInTime());
}

engine::Routine ShotController::destroyShotInTime() {
    std::vector<engine::Collider*> colliders;
    gameObject().getComponentsInChildren(colliders);
    for (engine::Collider* collider : colliders)
        collider->setEnabled(false);
    if (controller != nullptr) controller->addHit();
    std::vector<engine::MeshRenderer*> renderers;
    gameObject().getComponentsInChildren(renderers);
    for (engine::MeshRenderer* renderer : renderers)
        renderer->setEnabled(false);
    if (auto* sound = gameObject().getComponent<ShotSoundController>()) sound->playHitSound();
    // Already without colliders and renderers, the shot lives on so that the sound on its child
    // object can play.
    co_await engine::waitSeconds(AFTER_HIT_SECONDS);
    world().destroy(&gameObject());
}
