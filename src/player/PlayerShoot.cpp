#include "player/PlayerShoot.h"

#include "app/GameController.h"

void PlayerShoot::initializeGameData(std::shared_ptr<Weapon> newWeapon) {
    setWeapon(std::move(newWeapon));
}

void PlayerShoot::setWeapon(std::shared_ptr<Weapon> newWeapon) {
    weapon = std::move(newWeapon);
    if (!weapon) return;
    numOfBullets = weapon->ammoSize;
    if (GameController::Instance != nullptr) {
        GameController::Instance->updateAmmoWeaponImage(weapon->weaponDrawingImage);
    }
}
