#pragma once
// The game's icon: one of the game's own spiders, seen from above as in play, on a planet disc
// made of the game's desert ground, inside a crosshair. Painted at any size from 16 pixels up;
// lines never get thinner than a pixel, so the small sizes still read.

#include "engine/render/RenderResources.h"

namespace icons {

// The icon, `size` pixels square (at least 16), RGBA with a transparent background.
engine::TextureData paintIcon(int size);

}  // namespace icons
