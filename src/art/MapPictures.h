#pragma once
// The episode map's pictures, painted at start-up: ten planets that each look their own, the
// space ship and its flame, the flag of a completed planet, the pointing finger, the stars and
// the dots of the routes between planets.

#include <string>

#include "engine/render/RenderResources.h"

namespace art {

inline constexpr int MAP_PLANET_COUNT = 10;

// The picture of episode `episode`'s planet (1 to 10), 256 x 256 px.
std::string planetPicture(int episode);

// Puts every map picture into `resources` under its name, leaving names already set alone.
void installMapPictures(engine::RenderResources& resources);

}  // namespace art
