#include "frontend/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace frontend {

std::vector<uint8_t> readWindowPixels(int width, int height) {
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL reads from the bottom row up; pictures go top down.
    std::vector<uint8_t> rows(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rows[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    }
    return rows;
}

engine::Status writePng(const std::string& file, int width, int height,
                        const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width * height * 3)) {
        return engine::Error{"no picture to write"};
    }
    // Screenshots are taken to look at, often at the end of a timed run: a quick encoding (one
    // filter for every row, a short match search) costs a third of the default's time for a
    // file about a tenth larger.
    stbi_write_force_png_filter = 1;
    stbi_write_png_compression_level = 2;
    errno = 0;
    if (stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        return engine::Error{"cannot write " + file +
                             (errno != 0 ? std::string(": ") + std::strerror(errno) : "")};
    }
    return {};
}

}  // namespace frontend
