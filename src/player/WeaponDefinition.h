#pragma once
// The weapon registry: one configured weapon per kind, reachable through the static Instance.

#include <memory>
#include <vector>

#include "engine/World.h"
#include "player/Weapon.h"

class WeaponDefinition : public engine::ComponentT<WeaponDefinition> {
  public:
    static inline WeaponDefinition* Instance = nullptr;  // the registry in use; set at creation

    std::vector<std::shared_ptr<Weapon>> weaponList;  // the configured weapons, one per kind

    void awake() override { Instance = this; }
    void onDestroy() override;

    // The first weapon of the kind; null when the registry has none.
    std::shared_ptr<Weapon> getWeapon(progress::WeaponType weaponType) const;
};
