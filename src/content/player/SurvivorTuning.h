#pragma once
// The survivor's tuning: the three weapons and the survivor's own numbers, in one place.

#include <array>
#include <string_view>

#include "art/ArtNames.h"
#include "art/ProceduralSounds.h"
#include "engine/Math.h"
#include "progress/WeaponType.h"

// One weapon of the registry.
struct WeaponTuning {
    progress::WeaponType type;
    std::string_view name;         // the registry entry's object name and its weaponName
    std::string_view description;  // market text
    int ammoSize;                  // rounds per magazine
    int accuracy;                  // percent
    int damage;                    // hit points per shot
    float fireRate;                // seconds between shots
    float reloadTime;              // seconds per reload
    std::string_view picture;      // drawing in the weapon slot, the market and the panels
    std::string_view heldModel;    // model in the survivor's hands
    std::string_view shotSound;    // the firing sound of its shots
    engine::Vector4 boxColor;      // tint of its ammo boxes
    engine::Vector4 shotColor;     // glow of its shots
};

// clang-format off
inline constexpr std::array<WeaponTuning, 3> WEAPON_TUNING{{
    // type               name     description
    //   ammo acc dmg fireRate reload picture            held model         shot sound                      box colour                  shot colour
    {progress::WeaponType::PISTOL, "Pistol", "A reliable sidearm. Slow but steady, and it never lets you down.",
         12, 85, 20, 0.35f, 2.0f, art::WEAPON_PISTOL, art::HELD_PISTOL, art::sounds::PISTOL_SHOT, {0.55f, 0.55f, 0.6f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f}},
    {progress::WeaponType::AK47,   "AK47",   "An assault rifle with a heavy punch and a big magazine.",
         30, 75, 30, 0.12f, 2.5f, art::WEAPON_AK47,   art::HELD_AK47,   art::sounds::AK47_SHOT,   {0.75f, 0.45f, 0.2f, 1.0f}, {1.0f, 0.45f, 0.15f, 1.0f}},
    {progress::WeaponType::UZI,    "UZI",    "A machine pistol that sprays bullets faster than anything else.",
         40, 60, 15, 0.07f, 2.2f, art::WEAPON_UZI,    art::HELD_UZI,    art::sounds::UZI_SHOT,    {0.3f, 0.6f, 0.85f, 1.0f},  {0.4f, 0.9f, 1.0f, 1.0f}},
}};
// clang-format on

// --- The survivor ---
inline constexpr float SURVIVOR_SHOOT_THRESHOLD = 0.6f;  // aim length that fires, of 0 to 1.414
inline constexpr float SURVIVOR_CAPSULE_RADIUS = 0.35f;
inline constexpr float SURVIVOR_CAPSULE_HEIGHT = 1.8f;
inline constexpr float SURVIVOR_MASS = 70.0f;  // kilograms: spiders push it only a little
// Where shots leave, in the survivor's space: in front of the rifle, low enough for the
// shots' trigger spheres to reach down to the smallest spiders.
inline const engine::Vector3 SHOT_SPAWN_OFFSET{0.05f, 0.8f, 1.0f};
inline constexpr float SHOT_RADIUS = 0.35f;  // the shot's trigger sphere, world units
inline constexpr float SHOT_SCALE = 0.6f;    // of the drawn bolt
// The camera looks down at the survivor from this offset, about 66 degrees below the horizon.
inline const engine::Vector3 CAMERA_OFFSET{0.0f, 18.0f, -8.0f};
inline constexpr float CAMERA_FIELD_OF_VIEW = 50.0f;  // degrees
