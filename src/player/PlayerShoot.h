#pragma once
// The survivor's firing: the weapon in hand and its magazine.

#include <memory>

#include "engine/World.h"
#include "player/Weapon.h"

class PlayerShoot : public engine::ComponentT<PlayerShoot> {
public:
    std::shared_ptr<Weapon> weapon;  // the weapon in use
    int numOfBullets = 10;           // rounds left in the magazine

    // Effects volume from the profile, then setWeapon.
    void initializeGameData(std::shared_ptr<Weapon> newWeapon);
    // Takes the weapon with a full magazine and shows its picture on the display.
    void setWeapon(std::shared_ptr<Weapon> newWeapon);
    WeaponType getActiveWeapon() const { return weapon ? weapon->weaponType : WeaponType::NONE; }
};
