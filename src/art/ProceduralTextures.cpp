/*
 * Paints the ground, backdrop, shadow and glow textures in code as 8-bit RGBA pixels. A coordinate
 * hash feeds two patterns, layered noise and scattered cell points, and both wrap at the edges so
 * that the ground tiles. paint() and radial() loop over the pixels and call a small colour
 * function for each, while the backdrop has its own loop. installTextures() runs the makers for
 * missing names in parallel and stores the results from the calling thread. Nothing depends on
 * run-time randomness, so the same size gives the same picture.
 */
#include "art/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "art/ArtNames.h"
#include "art/models/ModelLibrary.h"

namespace art {

using engine::TextureData;
using engine::Vector3;

namespace {

// Depends only on its arguments and relies on unsigned wrap-around. The shifts fold high bits into
// the low ones, which random01() reads.
uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float random01(int x, int y, uint32_t seed) {
    return static_cast<float>(hash(x, y, seed) & 0xffffu) / 65535.0f;
}

// Value noise on a lattice of `period` cells that wraps, at u, v in [0, 1).
float tiledNoise(float u, float v, int period, uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int i, int j) {
        // Adding the period before the second % handles negatives: -1 with period 4 becomes 3.
        // Index `period` becomes 0, so the right edge blends into the left column.
        return random01(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    // Smoothstep weights have zero slope at the lattice points, which hides the grid lines that
    // plain linear blending would show.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fbm(float u, float v, int basePeriod, int octaves, uint32_t seed) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    int period = basePeriod;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * tiledNoise(u, v, period, seed + static_cast<uint32_t>(i) * 17u);
        total += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / total;
}

// Distances to the nearest and second-nearest of one random point per cell, wrapping; `id`
// tells the nearest cell apart from the others.
void cells(float u, float v, int period, uint32_t seed, float& f1, float& f2,
           uint32_t* id = nullptr) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    // Larger than any distance inside the 3 by 3 search, which stays below 3 cells, so both values
    // are always replaced.
    f1 = f2 = 9.0f;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const int gx = cx + i, gy = cy + j;
            // The wrapped cell picks the random point, but the unwrapped one places it. With
            // period 6, cell 6 uses the point of cell 0 yet lies just past the right edge, so
            // distances carry on across the seam.
            const int wx = ((gx % period) + period) % period,
                      wy = ((gy % period) + period) % period;
            const float px = static_cast<float>(gx) + random01(wx, wy, seed);
            const float py = static_cast<float>(gy) + random01(wx, wy, seed + 1u);
            const float d = std::hypot(px - x, py - y);
            if (d < f1) {
                f2 = f1;
                f1 = d;
                if (id != nullptr) *id = hash(wx, wy, seed + 2u);
            } else if (d < f2) {
                f2 = d;
            }
        }
    }
}

// Samples at x / size, so u stops short of 1, where the pattern would repeat column 0. A
// half-pixel shift is not needed for tiling.
TextureData paint(int size, const std::function<Vector3(float u, float v)>& colour) {
    TextureData t;
    t.width = t.height = size;
    t.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Converting a float outside the byte range is undefined, so colours are limited
            // first.
            const Vector3 c = glm::clamp(colour(static_cast<float>(x) / static_cast<float>(size),
                                                static_cast<float>(y) / static_cast<float>(size)),
                                         Vector3{0.0f}, Vector3{1.0f});
            uint8_t* p = &t.rgba[static_cast<size_t>((y * size + x) * 4)];
            p[0] = static_cast<uint8_t>(c.x * 255.0f);
            p[1] = static_cast<uint8_t>(c.y * 255.0f);
            p[2] = static_cast<uint8_t>(c.z * 255.0f);
            p[3] = 255;
        }
    }
    return t;
}

TextureData radial(int size, const std::function<void(float r, uint8_t* pixel)>& fill) {
    TextureData t;
    t.width = t.height = size;
    t.repeat = false;
    t.rgba.resize(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured at pixel centres, which keeps even sizes symmetric: 4 pixels give -0.75,
            // -0.25, 0.25 and 0.75.
            const float dx =
                (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy =
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Corners lie beyond radius 1. Capping them gives them the rim's value and keeps 1 - r
            // from going negative inside the callers' pow().
            fill(std::min(1.0f, std::hypot(dx, dy)),
                 &t.rgba[static_cast<size_t>((y * size + x) * 4)]);
        }
    }
    return t;
}

}  // namespace

TextureData makeGroundDesert(int size) {
    return paint(size, [](float u, float v) {
        const float dunes = fbm(u, v, 4, 5, 3);
        const float grain = tiledNoise(u, v, 128, 5);
        float f1 = 0.0f, f2 = 0.0f;
        cells(u, v, 14, 9, f1, f2);
        // Distances are in cells, so a pebble's radius is 0.12 of 1/14 of the texture. Halfway
        // out, at 0.06, the weight is 0.5.
        const float pebble = f1 < 0.12f ? 1.0f - f1 / 0.12f : 0.0f;
        Vector3 c = glm::mix(Vector3{0.58f, 0.27f, 0.12f}, Vector3{0.86f, 0.5f, 0.24f}, dunes);
        c *= 0.9f + 0.2f * grain;
        return glm::mix(c, Vector3{0.36f, 0.22f, 0.16f}, pebble * 0.8f);
    });
}

TextureData makeGroundRock(int size) {
    return paint(size, [](float u, float v) {
        float f1 = 0.0f, f2 = 0.0f;
        uint32_t stone = 0;
        cells(u, v, 6, 21, f1, f2, &stone);
        // f2 - f1 is zero on the border between two stones, so 0 here means crack and 1 means
        // stone, reached at a difference of 0.1.
        const float crack = std::clamp((f2 - f1) * 10.0f, 0.0f, 1.0f);
        const float tone = fbm(u, v, 8, 4, 23);
        Vector3 c = glm::mix(Vector3{0.22f, 0.23f, 0.28f}, Vector3{0.4f, 0.41f, 0.47f}, tone);
        // One brightness for each stone, from 0.78 to just under 1; a remainder of 500 gives 0.89.
        c *= 0.78f + 0.22f * static_cast<float>(stone % 1000u) / 1000.0f;
        return glm::mix(Vector3{0.12f, 0.12f, 0.14f}, c, crack);
    });
}

TextureData makeGroundMoss(int size) {
    return paint(size, [](float u, float v) {
        const float patches = fbm(u, v, 4, 5, 41);
        const float fine = fbm(u, v, 32, 2, 43);
        float f1 = 0.0f, f2 = 0.0f;
        cells(u, v, 10, 47, f1, f2);
        const float spore = f1 < 0.08f ? 1.0f - f1 / 0.08f : 0.0f;
        // Stretches the noise for clearer patches: up to 0.1875 is all the first colour, from
        // 0.8125 all the second.
        Vector3 c = glm::mix(Vector3{0.12f, 0.3f, 0.3f}, Vector3{0.3f, 0.45f, 0.25f},
                             std::clamp(patches * 1.6f - 0.3f, 0.0f, 1.0f));
        c *= 0.8f + 0.35f * fine;
        return glm::mix(c, Vector3{0.6f, 0.35f, 0.65f}, spore);
    });
}

TextureData makeGroundAsh(int size) {
    return paint(size, [](float u, float v) {
        float f1 = 0.0f, f2 = 0.0f;
        cells(u, v, 5, 61, f1, f2);
        // Thin glowing seams between plates of ash.
        const float edge = std::clamp((f2 - f1) * 18.0f, 0.0f, 1.0f);
        const float tone = fbm(u, v, 8, 5, 67);
        const Vector3 ash =
            glm::mix(Vector3{0.16f, 0.14f, 0.14f}, Vector3{0.34f, 0.31f, 0.29f}, tone);
        const Vector3 ember{0.7f, 0.24f, 0.06f};
        // The tone also dims the ember, from 40% to full, so the seams glow unevenly.
        return glm::mix(ember * (0.4f + 0.6f * tone), ash, edge);
    });
}

TextureData makeSpaceBackdrop(int width, int height) {
    TextureData t;
    t.width = width;
    t.height = height;
    t.repeat = false;
    t.rgba.resize(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(width);
            const float v = static_cast<float>(y) / static_cast<float>(height);
            // 0.5625 is 9/16, which keeps the clouds from being squashed in a 16:9 image such as
            // 512 by 288.
            const float cloud = fbm(u, v * 0.5625f, 3, 5, 81);
            const float wisp = fbm(u, v * 0.5625f, 6, 4, 83);
            Vector3 c = glm::mix(Vector3{0.02f, 0.02f, 0.05f}, Vector3{0.05f, 0.04f, 0.12f}, v);
            // Only noise above 0.45 shows, and squaring softens the cloud's edge: 0.75 gives a
            // strength of about 0.44.
            c +=
                Vector3{0.28f, 0.08f, 0.32f} * std::pow(std::max(0.0f, cloud - 0.45f) * 2.2f, 2.0f);
            c += Vector3{0.05f, 0.16f, 0.25f} * std::pow(std::max(0.0f, wisp - 0.5f) * 2.5f, 2.0f);
            const float star = random01(x, y, 89);
            // About 0.35% of pixels become stars, roughly 500 at 512 by 288, with brightness
            // spread from 0 to 1.
            if (star > 0.9965f) c += Vector3{(star - 0.9965f) / 0.0035f};
            uint8_t* p = &t.rgba[static_cast<size_t>((y * width + x) * 4)];
            const Vector3 clamped = glm::clamp(c, Vector3{0.0f}, Vector3{1.0f});
            p[0] = static_cast<uint8_t>(clamped.x * 255.0f);
            p[1] = static_cast<uint8_t>(clamped.y * 255.0f);
            p[2] = static_cast<uint8_t>(clamped.z * 255.0f);
            p[3] = 255;
        }
    }
    return t;
}

TextureData makeBlobShadow(int size) {
    return radial(size, [](float r, uint8_t* p) {
        // Alpha is 191 at the centre, 124 at half the radius and 0 at the rim.
        const float a = std::pow(1.0f - r * r, 1.5f) * 0.75f;
        p[0] = p[1] = p[2] = 0;
        p[3] = static_cast<uint8_t>(a * 255.0f);
    });
}

TextureData makeGlow(int size) {
    return radial(size, [](float r, uint8_t* p) {
        const float core = std::pow(1.0f - r, 2.2f);
        const uint8_t v = static_cast<uint8_t>(std::clamp(core, 0.0f, 1.0f) * 255.0f);
        // Colour and alpha carry the same falloff, about 55 at half the radius, so the light fades
        // to black at the rim.
        p[0] = p[1] = p[2] = v;
        p[3] = v;
    });
}

void installTextures(engine::RenderResources& resources) {
    // Each picture is made on a thread of its own (they share nothing), then added in order.
    const auto make = [](TextureData (*paint)()) { return std::async(std::launch::async, paint); };
    struct Pending {
        std::string_view name;
        std::future<TextureData> pixels;
    };
    std::vector<Pending> pending;
    const auto install = [&](std::string_view name, TextureData (*paint)()) {
        // Checked before the thread starts, so a name that is already set costs no painting.
        if (resources.texture(name) == nullptr) pending.push_back({name, make(paint)});
    };
    install(GROUND_DESERT, [] { return makeGroundDesert(256); });
    install(GROUND_ROCK, [] { return makeGroundRock(256); });
    install(GROUND_MOSS, [] { return makeGroundMoss(256); });
    install(GROUND_ASH, [] { return makeGroundAsh(256); });
    install(SPACE_BACKDROP, [] { return makeSpaceBackdrop(512, 288); });
    install(TEXTURE_BLOB, [] { return makeBlobShadow(64); });
    install(TEXTURE_GLOW, [] { return makeGlow(64); });
    // get() waits for each picture and rethrows what its maker threw. Only this thread touches
    // `resources`, so it needs no lock here.
    for (Pending& p : pending)
        resources.setTexture(std::string(p.name), p.pixels.get());
}

}  // namespace art
