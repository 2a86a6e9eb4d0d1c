#include "player/WeaponDefinition.h"

std::shared_ptr<Weapon> WeaponDefinition::getWeapon(WeaponType weaponType) const {
    for (const auto& weapon : weaponList) {
        if (weapon->weaponType == weaponType) return weapon;
    }
    return nullptr;
}
