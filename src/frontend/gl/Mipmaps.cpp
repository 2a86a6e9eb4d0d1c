/*
 * Builds a texture's smaller levels on the CPU and uploads them all to the texture bound to
 * GL_TEXTURE_2D. Each level is averaged from the one before it.
 */
#include "frontend/gl/Mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace frontend {

// Halves each side, rounding down but never below 1, and averages blocks of two by two pixels
// channel by channel.
std::vector<uint8_t> halfLevel(const std::vector<uint8_t>& rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto at = [&](int x, int y, int c) {
        // A side of 1 has no second pixel, so the only one is read twice.
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return static_cast<unsigned>(
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                     4 +
                 static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                     at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 42 gives 11 instead of 10.
                out[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                    static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

void uploadMipmapped(int width, int height, const uint8_t* rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<uint8_t> level(rgba,
                               rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint index = 0;
    // Runs until both sides are 1: an 8 by 2 image is followed by 4 by 1, 2 by 1 and 1 by 1.
    while (width > 1 || height > 1) {
        level = halfLevel(level, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
    // Tells OpenGL that the chain ends at the last level uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
}

}  // namespace frontend
