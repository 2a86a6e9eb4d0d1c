#pragma once
// The tutorial's three instruction panels (moving, firing, reloading), as templates for the
// scenario to copy under the playfield.

#include "engine/World.h"

class LevelResourceManager;

namespace content {

void buildTutorialPanels(engine::World& world, LevelResourceManager& resources);

}  // namespace content
