#pragma once
// The survivor's hit points.

#include "engine/World.h"

class PlayerHealth : public engine::ComponentT<PlayerHealth> {
public:
    int startingHealth = 100;  // hit points at the start of a game
    int currentHealth = 0;     // may become negative

    void awake() override { initializeHealth(); }
    void initializeHealth() { currentHealth = startingHealth; }
    // A bite: takes `hitPoint` hit points while the survivor is alive.
    void hitPlayer(int hitPoint);
};
