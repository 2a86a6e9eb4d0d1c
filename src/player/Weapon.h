#pragma once
// A weapon kind and its statistics. The registry holds one configured weapon per kind; an
// ammo box carries its own copy with the profile's upgrade levels applied.

#include <memory>
#include <string>

#include "engine/World.h"
#include "app/GameTypes.h"

class Weapon : public engine::ComponentT<Weapon> {
public:
    using WeaponType = ::WeaponType;

    static constexpr float maxDeviance = 20.0f;  // spread in degrees of a weapon of accuracy 0

    // --- Statistics (scene data) ---
    std::string weaponName;         // shown on ammo boxes, in the market and panels
    std::string weaponDescription;  // market description
    int ammoSize = 0;               // rounds after a weapon change or a reload
    int accuracy = 100;             // percent, 0 to 100
    int damage = 0;                 // hit points one shot takes
    float fireRate = 0.0f;          // seconds between two shots
    float reloadTime = 0.0f;        // seconds a reload lasts, about
    WeaponType weaponType = WeaponType::NONE;
    std::string weaponDrawingImage;  // picture in the game screen's weapon slot
    std::string weaponImage;         // picture for the market and panels
    float ammoBoxImageSize = 0.06f;  // horizontal scale of this weapon's ammo box
    engine::GameObject* shot = nullptr;  // the bullet template, tagged "Shot"
};
