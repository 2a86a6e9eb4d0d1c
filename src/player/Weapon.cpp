/*
 * Turns base statistics into those in use: setLevel adds the owned weapon's upgrades to ammoSize
 * and damage, while shotDeviation derives the spread from accuracy.
 */
#include "player/Weapon.h"

#include "progress/GameData.h"

namespace {
constexpr int ROUNDS_PER_AMMO_LEVEL = 5;
constexpr int DAMAGE_PER_HIT_POINT_LEVEL = 5;
}  // namespace

void Weapon::setLevel() {
    if (progress::GameData::loadedGame == nullptr) return;
    const auto owned = progress::GameData::loadedGame->weapons->getWeapon(weaponType);
    if (owned == nullptr) return;
    ammoSize += owned->ammoLevel * ROUNDS_PER_AMMO_LEVEL;
    damage += owned->hitPointLevel * DAMAGE_PER_HIT_POINT_LEVEL;
}

float Weapon::shotDeviation() {
    if (_shotDeviation < 0.0f) {
        // Accuracy 75 gives 25 * 20 / 100 = 5 degrees.
        _shotDeviation = static_cast<float>(100 - accuracy) * maxDeviance / 100.0f;
    }
    return _shotDeviation;
}
