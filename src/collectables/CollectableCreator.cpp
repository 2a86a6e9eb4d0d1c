/*
 * Turns a drop's power into objects in the world. createCoins settles which kind it is, taking the
 * first that applies, and createObject makes the copies; a box goes through createAmmoBox, which
 * also gives it its weapon. The chances themselves live in CollectableDecider's static state,
 * shared by every drop.
 */
#include "collectables/CollectableCreator.h"

#include <algorithm>
#include <cmath>

#include "collectables/AmmoController.h"
#include "collectables/CollectableDecider.h"
#include "player/WeaponDefinition.h"

namespace {
constexpr float CIRCLE_RADIUS = 0.5f;
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr int FULL_CIRCLE = 360;  // degrees
}  // namespace

void CollectableCreator::onDestroy() {
    // The ratios are static and outlive this component, so they have to be reset explicitly here.
    CollectableDecider::startNewRun();
}

void CollectableCreator::createCoins(int numberOfCoins, engine::Vector3 center,
                                     engine::GameObject* parent,
                                     progress::WeaponType preDefinedAmmo) {
    if (preDefinedAmmo != progress::WeaponType::NONE) {
        createAmmoBox(preDefinedAmmo, center, parent);
        return;
    }
    // The crystal's chance comes before the ammo's: a miss raises its ratio, and a changed order
    // would change what a seeded run drops.
    engine::Random& random = world().random();
    if (CollectableDecider::isCrystalSuitable(random, numberOfCoins)) {
        createObject(crystal, center, parent);
        return;
    }
    const progress::WeaponType ammo =
        CollectableDecider::selectAmmoType(random, numberOfCoins, parent);
    if (ammo != progress::WeaponType::NONE) {
        createAmmoBox(ammo, center, parent);
        return;
    }
    if (numberOfCoins <= 1) {
        createObject(coin, center, parent);
        return;
    }
    for (int i = 1; i <= numberOfCoins; ++i) {
        createObject(coin, getPosInCircle(center, i, numberOfCoins), parent);
    }
}

engine::Vector3 CollectableCreator::getPosInCircle(engine::Vector3 center, int currentPoint,
                                                   int numOfPoint) {
    // The division drops the remainder: 7 coins stand 51 degrees apart, the last at 357. With more
    // than 360 the step is 0 and every coin lands on the same point. The max keeps a count of 0
    // from dividing by zero.
    const int step = FULL_CIRCLE / std::max(numOfPoint, 1);
    const float angle = static_cast<float>(currentPoint * step) * DEGREES_TO_RADIANS;
    return {center.x + CIRCLE_RADIUS * std::sin(angle), center.y,
            center.z + CIRCLE_RADIUS * std::cos(angle)};
}

engine::GameObject* CollectableCreator::createObject(const engine::GameObject* obj,
                                                     engine::Vector3 pos,
                                                     engine::GameObject* parent) {
    if (obj == nullptr) return nullptr;
    return world().instantiate(*obj, pos, obj->transform().rotation(), parent);
}

void CollectableCreator::createAmmoBox(progress::WeaponType weaponType, engine::Vector3 center,
                                       engine::GameObject* parent) {
    engine::GameObject* box = createObject(ammoBox, center, parent);
    if (box == nullptr) return;
    auto* controller = box->getComponent<AmmoController>();
    if (controller == nullptr) return;
    const WeaponDefinition* registry = WeaponDefinition::Instance;
    // Without a registry the box is still dropped, with a null weapon.
    controller->setAmmoWeapon(registry != nullptr ? registry->getWeapon(weaponType) : nullptr);
}
