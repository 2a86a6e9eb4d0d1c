#pragma once
// An ammo box: it carries its own copy of a weapon, with the profile's upgrade levels, and
// hands it to the survivor who walks into it, with a full magazine. The box takes the weapon's
// look and shows the weapon's name above itself, fading out over 4 seconds.

#include <memory>

#include "engine/World.h"
#include "progress/WeaponType.h"

namespace engine {
class Collider;
class MeshRenderer;
class TextMesh;
}  // namespace engine
class Weapon;

class AmmoController : public engine::ComponentT<AmmoController> {
  public:
    // --- Fields ---
    std::shared_ptr<Weapon> weapon;                   // this box's own copy; null: no weapon
    engine::MeshRenderer* ammoBoxRenderer = nullptr;  // the box model's, found at creation
    engine::TextMesh* ammoNameText = nullptr;         // the name above the box, found at creation

    // --- Hooks ---
    // Finds the box model's renderer and the name text among the box's objects.
    void awake() override;
    // The survivor: takes the box's weapon, then the box leaves with its sound.
    void onTriggerEnter(engine::Collider& other) override;

    // --- Operations ---
    // Called right after the box is made: a copy of `newWeapon` with the profile's levels
    // applied (the registry's weapon stays as it is), its box material and horizontal scale,
    // its name above the box, fading. A null weapon leaves the box without one.
    void setAmmoWeapon(const std::shared_ptr<const Weapon>& newWeapon);
    // The kind of the box's weapon; NONE without one.
    progress::WeaponType getWeaponType() const;
    // Lowers the name's alpha by 0.025 forty times, 0.1 second apart.
    engine::Routine diminshTextAlpha();
};
