#pragma once
// Turns a drop request into coins, a crystal or an ammo box on the playfield.

#include "engine/World.h"
#include "app/GameTypes.h"

class CollectableCreator : public engine::ComponentT<CollectableCreator> {
public:
    // Drops `numberOfCoins` collectables around `center` under `parent`, with `preDefinedAmmo`
    // as the ammo box this drop must contain (NONE for none).
    void createCoins(int numberOfCoins, engine::Vector3 center, engine::GameObject* parent,
                     WeaponType preDefinedAmmo);
};
