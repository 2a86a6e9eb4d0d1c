#pragma once
// Textures made at start-up: the ground set the game picks from, and the renderer's own blob
// shadow and glow. Every ground texture tiles seamlessly.

#include <cstdint>

#include "engine/render/RenderResources.h"

namespace art {

// The four ground textures (see ArtNames.h), `size` pixels square (a power of two).
engine::TextureData makeGroundDesert(int size);
engine::TextureData makeGroundRock(int size);
engine::TextureData makeGroundMoss(int size);
engine::TextureData makeGroundAsh(int size);
// Deep space: a dark gradient, a nebula and stars.
engine::TextureData makeSpaceBackdrop(int width, int height);
// Black with a soft round alpha falloff, for blob shadows.
engine::TextureData makeBlobShadow(int size);
// White light falling off from the centre, for additive halos.
engine::TextureData makeGlow(int size);

// Puts every texture above into `resources` under its name, leaving names already set alone,
// so that content can replace any of them.
void installTextures(engine::RenderResources& resources);

}  // namespace art
