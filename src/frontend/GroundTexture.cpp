/*
 * Repeats a small tile GROUND_TILES times in each direction and multiplies each copy's colours by
 * a slowly changing shade, which greenAt() reads from the same tile. bakeGround() checks the tile
 * and sizes the result, then hands bands of rows to bakeRows() on several threads. The threads
 * share the tile for reading only and write separate rows, so they need no lock.
 */
#include "frontend/GroundTexture.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

namespace frontend {

namespace {

constexpr float UNEVEN_SHIFT = 0.37f;  // tiles

// The tile's green channel at texel coordinates (x, y), filtered between texels and wrapping.
float greenAt(const engine::TextureData& tile, float x, float y) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int i, int j) {
        // The % operator keeps the sign in C++, so a width is added: with a width of 256, i = -1
        // becomes 255 and i = 256 becomes 0.
        i = ((i % tile.width) + tile.width) % tile.width;
        j = ((j % tile.height) + tile.height) % tile.height;
        return static_cast<float>(
            tile.rgba[(static_cast<size_t>(j) * static_cast<size_t>(tile.width) +
                       static_cast<size_t>(i)) *
                          4 +
                      1]);
    };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return (top + (bottom - top) * fy) / 255.0f;
}

void bakeRows(const engine::TextureData& tile, engine::TextureData& out, int first, int last) {
    const auto w = static_cast<float>(tile.width), h = static_cast<float>(tile.height);
    for (int y = first; y < last; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / h;  // in tiles
        // The 0.5 goes from texel index to texel centre and back. For a tile 256 high, row 0 reads
        // at about 94.28; over all 2048 baked rows the reading advances by 256 texels, one whole
        // tile, so the shade meets itself at the seam.
        const float macroY = (v / GROUND_TILES + UNEVEN_SHIFT) * h - 0.5f;
        for (int x = 0; x < out.width; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w;
            const float macroX = (u / GROUND_TILES + UNEVEN_SHIFT) * w - 0.5f;
            // Green 0 gives 0.7 / 1.3, about 0.54, and full green gives 1.3 / 1.3 = 1, so a baked
            // colour is at most as bright as the tile's.
            const float shade = (0.7f + 0.6f * greenAt(tile, macroX, macroY)) / GROUND_BRIGHTEST;
            const uint8_t* in =
                &tile.rgba[(static_cast<size_t>(y % tile.height) * static_cast<size_t>(tile.width) +
                            static_cast<size_t>(x % tile.width)) *
                           4];
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                                    static_cast<size_t>(x)) *
                                   4];
            // Adding 0.5 rounds to the nearest value, and min() holds 255.5 within a byte. Alpha
            // is not a brightness and is copied unshaded.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(
                    std::min(255.0f, static_cast<float>(in[c]) * shade + 0.5f));
            p[3] = in[3];
        }
    }
}

}  // namespace

engine::TextureData bakeGround(const engine::TextureData& tile) {
    engine::TextureData out;
    // A tile without a size, or with fewer bytes than its size needs, gives an empty texture
    // instead of reads past the end.
    if (tile.width <= 0 || tile.height <= 0 ||
        tile.rgba.size() < static_cast<size_t>(tile.width) * static_cast<size_t>(tile.height) * 4) {
        return out;
    }
    out.width = tile.width * GROUND_TILES;
    out.height = tile.height * GROUND_TILES;
    out.repeat = true;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // Bands of rows on threads of their own: they write apart.
    constexpr int BANDS = 8;
    std::vector<std::future<void>> bands;
    for (int b = 0; b < BANDS; ++b) {
        // A band ends where the next one begins, so no row is missed or written twice. A tile 256
        // high gives 2048 rows and bands of 256.
        const int first = out.height * b / BANDS, last = out.height * (b + 1) / BANDS;
        bands.push_back(std::async(
            std::launch::async, [&tile, &out, first, last] { bakeRows(tile, out, first, last); }));
    }
    // Waits for each band, and passes on an exception from it. The threads hold references to tile
    // and out, so they must be done before the return.
    for (std::future<void>& band : bands)
        band.get();
    return out;
}

}  // namespace frontend
