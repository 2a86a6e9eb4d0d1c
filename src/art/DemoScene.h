#pragma once
// The render demo: the textured ground, the survivor firing glowing shots with their muzzle
// flashes and tracers, a crowd of animated spiders and monsters of every kind running around it
// (some biting, every one struck now and then, flashing and spraying, some dying in a burst
// that leaves remains, and coming back), nests and pickups. Shown by --demo and measured by
// --bench-render.

#include <cstdint>

#include "engine/World.h"

namespace art {

struct DemoSceneStats {
    int enemies = 0;
    float radius = 0.0f;  // world units around the survivor that the crowd fills
};

// Builds the demo into `world` with `enemies` animated enemies; the world's random generator
// places them, so a seed gives the same scene.
DemoSceneStats buildDemoScene(engine::World& world, int enemies);

}  // namespace art
