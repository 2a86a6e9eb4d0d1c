#pragma once
// The interface pictures, painted at start-up: joystick base and knob, the damage overlay,
// icons for coins, crystals, pause and reload, and drawings of the three weapons.

#include "engine/render/RenderResources.h"

namespace art {

// Puts every picture into `resources` under its name (see ArtNames.h), leaving names already
// set alone.
void installPictures(engine::RenderResources& resources);

}  // namespace art
