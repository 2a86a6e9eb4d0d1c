/*
 * Gives an ammo box its weapon and passes that weapon on when the survivor touches the box. The
 * renderer and the name text are looked up on creation, and setting the weapon afterwards dresses
 * whichever of them was found. On contact the weapon is handed over before the pickup is marked as
 * collected, and that mark keeps later contacts from handing it over again.
 */
#include "collectables/AmmoController.h"

#include "core/GameReports.h"
#include "collectables/CollectableAnimation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "player/Weapon.h"

namespace {
// Forty steps of 0.025 take off a full alpha of 1, and at 0.1 second each they last 4 seconds.
constexpr int FADE_STEPS = 40;
constexpr float FADE_PER_STEP = 0.025f;  // of the name's alpha
constexpr double FADE_STEP_SECONDS = 0.1;
}  // namespace

void AmmoController::awake() {
    ammoBoxRenderer = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
    ammoNameText = gameObject().getComponentInChildren<engine::TextMesh>(true);
}

void AmmoController::onTriggerEnter(engine::Collider& other) {
    CollectableAnimation* animation = CollectableAnimation::collectedBy(gameObject(), other);
    if (animation == nullptr) return;
    // A box without a weapon must not take the survivor's weapon away.
    if (weapon == nullptr) return animation->collect();
    if (GameReports* reports = GameReports::find(world())) reports->setWeapon(weapon);
    animation->collect();
}

void AmmoController::setAmmoWeapon(const std::shared_ptr<const Weapon>& newWeapon) {
    if (newWeapon == nullptr) {
        weapon = nullptr;
        return;
    }
    // The levels are applied to a copy because the weapon passed in is shared and const.
    weapon = std::make_shared<Weapon>(*newWeapon);
    weapon->setLevel();
    if (ammoBoxRenderer != nullptr) {
        ammoBoxRenderer->material = weapon->ammoBoxMaterial;
        engine::Transform& model = ammoBoxRenderer->transform();
        const float size = weapon->ammoBoxImageSize;
        // Only x and z follow the weapon's size; the model keeps its own height.
        model.setLocalScale({size, model.localScale().y, size});
    }
    if (ammoNameText != nullptr) {
        ammoNameText->text = weapon->weaponName;
        startRoutine(diminshTextAlpha());
    }
}

progress::WeaponType AmmoController::getWeaponType() const {
    return weapon != nullptr ? weapon->weaponType : progress::WeaponType::NONE;
}

engine::Routine AmmoController::diminshTextAlpha() {
    engine::Color color = ammoNameText->color;
    for (int i = 0; i < FADE_STEPS; ++i) {
        color.a -= FADE_PER_STEP;
        ammoNameText->color = color;
        co_await engine::waitSeconds(FADE_STEP_SECONDS);
    }
}
