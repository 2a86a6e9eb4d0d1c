#pragma once
// Pictures of the window: the pixels of the default framebuffer, written as PNG.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace frontend {

// The current back buffer, `width` x `height`, rows from the top, RGB.
std::vector<uint8_t> readWindowPixels(int width, int height);
// Writes RGB rows from the top as a PNG, or says why it cannot.
engine::Status writePng(const std::string& file, int width, int height,
                        const std::vector<uint8_t>& rgb);

}  // namespace frontend
