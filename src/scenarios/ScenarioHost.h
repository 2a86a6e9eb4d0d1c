#pragma once
// What a scenario needs of the game that runs it: the playfield's reports, the game-wide speed,
// whether the survivor still plays, the running game's counters, the component its routines run
// on, and the end of the game. The game controller answers it; scenarios never include it.

#include "core/GameReports.h"
#include "progress/WeaponType.h"

namespace engine {
class Component;
}

class ScenarioHost : public GameReports {
  public:
    // The component the scenario's routines run on; they end when the scenario ends.
    virtual engine::Component& routineOwner() = 0;
    virtual void setSpeed(float speed) = 0;     // game-wide speed factor
    virtual bool isGameInPlayMode() const = 0;  // the survivor lives
    virtual int getNumOfGold() const = 0;       // gold collected in the running game
    virtual int getNumOfCrystal() const = 0;    // crystals collected in the running game
    // Opens the weapons panel on `weaponType`, unlocking it (and saving) when the profile does
    // not own it yet.
    virtual void openWeaponPanel(progress::WeaponType weaponType) = 0;
};
