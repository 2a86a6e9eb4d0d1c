#pragma once
// The one door through which the playfield's components (the survivor, its shots, enemies,
// nests and pickups) reach the running game: they report kills, shots, hits, gold, crystals and
// drops, read the game-wide speed, hand over a weapon and end the game. The game controller
// answers it; the components find it on the object tagged "GameController" and never include
// the controllers above them.

#include <memory>
#include <string>

#include "engine/Math.h"
#include "progress/WeaponType.h"

namespace engine {
class World;
}
class Weapon;

class GameReports {
  public:
    virtual ~GameReports() = default;

    // The running game's reports: the game controller sets itself here when it is created, for
    // code that has no scene object to search from (the drop rules).
    static inline GameReports* Instance = nullptr;

    // The reports of the object tagged "GameController", or none.
    static GameReports* find(engine::World& world);

    // --- Counters of the running game ---
    virtual void addScore(int point) = 0;  // a kill worth `point`: score and one kill
    virtual void addGold(int nGold) = 0;
    virtual void addCrystal(int nCrystal) = 0;
    virtual void addShot() = 0;  // a shot fired
    virtual void addHit() = 0;   // a shot that hit something

    // --- The playfield ---
    // Drops collectables around `centerOfCreation` (at pickup height), with `predefinedWeapon`
    // as the ammo box this drop must contain (NONE for none).
    virtual void createCoins(int numberOfCoins, engine::Vector3 centerOfCreation,
                             progress::WeaponType predefinedWeapon) = 0;
    virtual float getGameSpeed() const = 0;  // game-wide speed factor, 1 at normal speed

    // --- The survivor's weapon ---
    virtual void setWeapon(std::shared_ptr<Weapon> weapon) = 0;
    virtual progress::WeaponType getActiveWeaponType() const = 0;
    virtual void updateAmmoWeaponImage(const std::string& weaponSprite) = 0;

    // --- The end ---
    virtual void finishGame() = 0;  // the game is over: results, profile, save
};
