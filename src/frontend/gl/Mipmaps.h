#pragma once
// Mipmapped RGBA8 textures with the smaller levels made on the CPU: a software renderer builds
// the program that would make them on its own the first time, which costs more at start-up than
// halving a few small pictures.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace frontend {

// The next smaller level of an RGBA8 picture (half the size, at least 1 by 1): each pixel the
// average of the 2 by 2 it covers, the last row or column counting twice when a side is odd.
std::vector<uint8_t> halfLevel(const std::vector<uint8_t>& rgba, int width, int height);

// Uploads the picture and all its smaller levels to the texture bound to GL_TEXTURE_2D.
void uploadMipmapped(int width, int height, const uint8_t* rgba);

}  // namespace frontend
