#pragma once
// The weapon registry: one configured weapon per kind.

#include <memory>
#include <vector>

#include "engine/World.h"
#include "player/Weapon.h"

class WeaponDefinition : public engine::ComponentT<WeaponDefinition> {
public:
    static inline WeaponDefinition* Instance = nullptr;

    std::vector<std::shared_ptr<Weapon>> weaponList;  // the configured weapons

    void awake() override { Instance = this; }

    // The first weapon of the kind; null when the registry has none.
    std::shared_ptr<Weapon> getWeapon(WeaponType weaponType) const;
};
