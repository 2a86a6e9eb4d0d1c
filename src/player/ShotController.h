#pragma once
// A bullet: its damage, its report to the game when fired and its end after a hit. It flies
// at the velocity given when fired and is gone 3 s after, or 0.4 s after its first hit.

#include "engine/World.h"
#include "engine/effects/Effects.h"

class GameReports;

class ShotController : public engine::ComponentT<ShotController> {
  public:
    int hitpoint = 20;                     // damage, set to the weapon's when fired
    GameReports* controller = nullptr;  // found by its tag when the shot starts
    engine::ParticleHandle tracer;      // the streak flying with it, ended when it hits

    void onDestroy() override;  // the tracer ends with the shot

    void start() override;  // counts the shot in the game's shots

    // Called by an enemy or nest the shot entered: the shot stops hitting, counts one hit,
    // vanishes with the hit sound and is destroyed 0.4 s later. Only the first call counts.
    void destroyShotAfterHit();

  private:
    engine::Routine destroyShotInTime();

    bool hit_ = false;  // the shot has hit something
};
