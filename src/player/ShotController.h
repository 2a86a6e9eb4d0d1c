#pragma once
// A bullet: its damage and its end after a hit.

#include "engine/World.h"

class ShotController : public engine::ComponentT<ShotController> {
public:
    int hitpoint = 20;  // damage, set to the weapon's when fired

    // Called by an enemy or nest the shot entered: the shot ends shortly after.
    void destroyShotAfterHit();
};
