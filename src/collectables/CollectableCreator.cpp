#include "collectables/CollectableCreator.h"

void CollectableCreator::createCoins(int numberOfCoins, engine::Vector3 center,
                                     engine::GameObject* parent, WeaponType preDefinedAmmo) {
    (void)numberOfCoins;
    (void)center;
    (void)parent;
    (void)preDefinedAmmo;
}
