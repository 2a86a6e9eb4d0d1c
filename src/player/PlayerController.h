#pragma once
// The survivor's movement and life.

#include "engine/World.h"

class PlayerController : public engine::ComponentT<PlayerController> {
public:
    float speed = 6.0f;         // base speed, world units per second
    float currentspeed = 0.0f;  // speed times the game speed: the speed actually used
    bool isAlive = false;       // alive from initializePlayer until killPlayer

    void awake() override { initializePlayer(); }

    // Resets the survivor for a new game: alive, at the start position.
    void initializePlayer();
    void updateSpeedRatio(float gameSpeed) { currentspeed = speed * gameSpeed; }
};
