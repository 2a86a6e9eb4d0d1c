#pragma once
// The ground's texture with its large-scale unevenness baked in, so that drawing the ground
// takes one texture read a pixel instead of two. The unevenness is the tile's own green channel
// read eight times larger (shifted by 0.37 of a tile), brightening or darkening by 0.7 to 1.3;
// eight tiles on a side make the whole pattern repeat. Eight keeps the side a power of two (for
// a power-of-two tile), which a software renderer wraps with a mask instead of a division on
// every texel it reads.

#include "engine/render/RenderResources.h"

namespace frontend {

inline constexpr int GROUND_TILES = 8;           // tiles on a side of the baked texture
inline constexpr float GROUND_BRIGHTEST = 1.3f;  // baked colours are divided by it: none clips

engine::TextureData bakeGround(const engine::TextureData& tile);

}  // namespace frontend
