#pragma once
// The survivor's widgets on the in-game display: the two joysticks, the reload button, the
// magazine text and gauges, the weapon picture, the health bar and the damage overlay.

#include "content/player/SurvivorContent.h"

// Builds the widgets under `hudCanvas` and fills the controls and display of `parts`.
void buildSurvivorHud(engine::World& world, engine::GameObject* hudCanvas, SurvivorParts& parts);
