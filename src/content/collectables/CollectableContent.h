#pragma once
// The pickups of the game scene: the coin, crystal and ammo-box templates, and the creator that
// drops them, on the game controller's object.

#include "engine/World.h"

class CollectableCreator;

namespace content {

// Builds the three pickup templates and adds a CollectableCreator holding them to
// `gameControllerObject`. Call it before that object first becomes active, so that the game
// controller finds the creator when it wakes.
CollectableCreator* buildCollectables(engine::World& world,
                                      engine::GameObject* gameControllerObject);

}  // namespace content
