#pragma once
// A weapon kind and its statistics. The registry holds one configured weapon per kind; an ammo
// box carries its own copy with the profile's upgrade levels applied by setLevel.

#include <string>

#include "engine/World.h"
#include "engine/render/Material.h"
#include "progress/WeaponType.h"

class Weapon : public engine::ComponentT<Weapon> {
  public:
    using WeaponType = progress::WeaponType;  // the kinds, as Weapon::WeaponType

    static constexpr float maxDeviance = 20.0f;  // spread in degrees of a weapon of accuracy 0

    // --- Statistics (scene data) ---
    std::string weaponName;         // shown on ammo boxes, in the market and panels
    std::string weaponDescription;  // market description
    int ammoSize = 0;               // rounds after a weapon change or a reload
    int accuracy = 100;             // percent, 0 to 100
    int damage = 0;                 // hit points one shot takes from an enemy
    float fireRate = 0.0f;          // seconds between two shots
    float reloadTime = 0.0f;        // seconds a reload lasts with a 2-second reload sound
    progress::WeaponType weaponType = progress::WeaponType::NONE;

    // --- Look (scene data) ---
    std::string weaponDrawingImage;      // picture in the game screen's weapon slot
    std::string weaponImage;             // picture for the market and panels
    std::string heldModel;               // model in the survivor's hands while in use
    engine::Material ammoBoxMaterial;    // look of this weapon's ammo box
    float ammoBoxImageSize = 0.06f;      // horizontal scale of this weapon's ammo box
    engine::GameObject* shot = nullptr;  // the bullet template, tagged "Shot"

    // --- Operations ---
    // Adds the profile's upgrade levels of this kind: 5 rounds per ammo level, 5 damage per
    // hit-point level; a weapon the profile does not own stays as it is. It adds to the values
    // it finds, so apply it once, to a fresh copy of a registry weapon.
    void setLevel();
    // Spread in degrees to either side: (100 - accuracy) * maxDeviance / 100, computed on the
    // first call and kept.
    float shotDeviation();

  private:
    float _shotDeviation = -1.0f;  // negative: not computed yet
};
