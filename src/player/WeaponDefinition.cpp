#include "player/WeaponDefinition.h"

void WeaponDefinition::onDestroy() {
    // A registry that is gone hands out nothing.
    if (Instance == this) Instance = nullptr;
}

std::shared_ptr<Weapon> WeaponDefinition::getWeapon(progress::WeaponType weaponType) const {
    for (const auto& weapon : weaponList) {
        if (weapon != nullptr && weapon->weaponType == weaponType) return weapon;
    }
    return nullptr;
}
