/*
 * Paints the episode map's pictures in code and stores them as textures by name. Small functions
 * describe shapes as signed distances and give noise in [0, 1]; the picture functions lay these on
 * a PictureCanvas from back to front, each layer blended over the last, and return the finished
 * texture. The noise depends on nothing but position and seed, so a planet looks the same at every
 * start. A painter runs only when its name has no texture yet.
 */
#include "art/MapPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "art/ArtNames.h"
#include "art/PictureCanvas.h"

namespace art {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Measures in units of the radii and scales back by the shorter one, so the distance is exact
// along the short axis and too small along the long one. With radii 8 and 13, a point 1 px beyond
// the long end gives (14 / 13 - 1) * 8 = 0.62. Neither radius may be zero.
Shape ellipse(Vector2 c, Vector2 radii) {
    return [=](Vector2 p) {
        return (glm::length((p - c) / radii) - 1.0f) * std::min(radii.x, radii.y);
    };
}

// A convex polygon, its corners in either winding.
Shape polygon(std::vector<Vector2> corners) {
    // Twice the signed area of the polygon; its sign tells the winding, which turns the edge
    // normals below outwards for either order of corners.
    float area = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float winding = area > 0.0f ? 1.0f : -1.0f;
    return [=](Vector2 p) {
        // The largest distance to an edge's line decides: it is negative only when the point is
        // inside all the edges. Past a corner it stays below the true distance, so a grown outline
        // keeps sharp corners. Neighbouring corners must differ, or the edge has no direction to
        // normalize.
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2 a = corners[i], b = corners[(i + 1) % corners.size()];
            const Vector2 edge = glm::normalize(b - a);
            const Vector2 outward = Vector2{edge.y, -edge.x} * winding;
            d = std::max(d, glm::dot(p - a, outward));
        }
        return d;
    };
}

Shape capsule(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) {
        const Vector2 ab = b - a;
        // The nearest point of the segment, as a share of the way from a to b; the clamp makes the
        // round ends. From (14, 10) to (14, 122), the point (17, 130) gives 120 / 112, held at 1,
        // and is measured from (14, 122). The ends must differ, as their squared distance divides.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        return glm::length(p - (a + ab * t)) - r;
    };
}

// A five-pointed star of outer radius `r`, one point up.
Shape star(Vector2 c, float r, float inner) {
    // Compares the distance from the centre with the outline's radius at that angle, so it is a
    // true distance only at the centre line of a point. Every 72 degrees the pattern repeats. For
    // r 14 and inner 6, 18 degrees off a point gives t = 0.5 and a radius of 6 + 8 * 0.25 = 8;
    // squaring t bends the sides inwards.
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        const float sector = 2.0f * engine::PI / 5.0f;
        float a = std::atan2(d.x, -d.y);  // 0 at the top point
        a = std::fmod(std::abs(a), sector);
        const float t = std::abs(a / sector * 2.0f - 1.0f);  // 1 at a point, 0 between
        return glm::length(d) - (inner + (r - inner) * t * t);
    };
}

// Smooth value noise in [0, 1] and three octaves of it.
float hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative cells and large products still give a
    // fixed result. The low 16 bits divided by 65535 reach both 0 and 1.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float noise(Vector2 p, int seed) {
    // Rounding down, not towards zero, keeps cells even on the negative side, which the swirl
    // reaches: -0.3 lies in cell -1 at 0.7.
    const int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
    const float fx = p.x - std::floor(p.x), fy = p.y - std::floor(p.y);
    // These weights have no slope at the cell borders, so no creases show there: 0.25 becomes
    // 0.156 and 0.5 stays 0.5.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = hash(x, y, seed) + (hash(x + 1, y, seed) - hash(x, y, seed)) * sx;
    const float bottom =
        hash(x, y + 1, seed) + (hash(x + 1, y + 1, seed) - hash(x, y + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

float fbm(Vector2 p, int seed) {
    // The weights add up to 1, which keeps the sum in [0, 1]. The uneven scales and shifted seeds
    // keep the three grids from lining up.
    return 0.55f * noise(p, seed) + 0.3f * noise(p * 2.1f, seed + 7) +
           0.15f * noise(p * 4.3f, seed + 13);
}

Vector3 mix(Vector3 a, Vector3 b, float t) {
    // Callers count on the clamp: the ice and lava shares below run well outside [0, 1].
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// --- Planets ---

enum class Surface { CONTINENTS, BANDS, CRATERS, ICE, LAVA, SWIRL };

struct PlanetLook {
    Surface surface;
    Vector3 first, second;  // the surface's two colours
    Vector3 air;            // the glow around the rim
    bool ring;
    float tilt;  // degrees of the ring
};

// Ordered by episode, the first entry being episode 1. Raising MAP_PLANET_COUNT without adding an
// entry still compiles and leaves an entry of zeros.
const std::array<PlanetLook, MAP_PLANET_COUNT> PLANETS = {{
    {Surface::CONTINENTS,
     {0.12f, 0.35f, 0.75f},
     {0.25f, 0.62f, 0.25f},
     {0.5f, 0.8f, 1.0f},
     false,
     0},
    {Surface::BANDS, {0.85f, 0.55f, 0.25f}, {0.98f, 0.82f, 0.52f}, {1.0f, 0.8f, 0.5f}, false, 0},
    {Surface::CRATERS, {0.72f, 0.28f, 0.16f}, {0.42f, 0.13f, 0.08f}, {1.0f, 0.5f, 0.35f}, false, 0},
    {Surface::BANDS, {0.45f, 0.25f, 0.7f}, {0.78f, 0.6f, 0.95f}, {0.75f, 0.6f, 1.0f}, true, -18},
    {Surface::ICE, {0.6f, 0.82f, 0.95f}, {0.95f, 0.98f, 1.0f}, {0.75f, 0.95f, 1.0f}, false, 0},
    {Surface::LAVA, {0.16f, 0.1f, 0.1f}, {1.0f, 0.45f, 0.05f}, {1.0f, 0.4f, 0.1f}, false, 0},
    {Surface::SWIRL, {0.3f, 0.6f, 0.12f}, {0.75f, 0.95f, 0.3f}, {0.6f, 1.0f, 0.4f}, false, 0},
    {Surface::BANDS, {0.6f, 0.48f, 0.25f}, {0.9f, 0.82f, 0.58f}, {1.0f, 0.9f, 0.6f}, true, 14},
    {Surface::SWIRL, {0.75f, 0.15f, 0.05f}, {1.0f, 0.7f, 0.15f}, {1.0f, 0.55f, 0.2f}, false, 0},
    {Surface::CRATERS, {0.32f, 0.3f, 0.36f}, {0.6f, 0.08f, 0.16f}, {0.9f, 0.2f, 0.3f}, false, 0},
}};

// The unlit colour at one point of the ball: `n` is the surface normal, with y down and z towards
// the viewer, and `p` the pixel. The noise is read by pixel, so its patches do not shrink towards
// the rim.
Vector3 surfaceColour(const PlanetLook& look, Vector3 n, Vector2 p, int seed) {
    switch (look.surface) {
        case Surface::CONTINENTS: {
            // One noise cell spans about 29 px. Land starts above 0.52 and darkens inland: 0.62
            // goes 0.4 of the way to the darker tone, which is 84% brightness.
            const float land = fbm(p * 0.035f, seed);
            Vector3 c = land > 0.52f ? mix(look.second, look.second * 0.6f, (land - 0.52f) * 4.0f)
                                     : look.first;
            if (std::abs(n.y) > 0.85f) c = {0.95f, 0.97f, 1.0f};  // polar caps
            return c;
        }
        case Surface::BANDS: {
            // From pole to pole the sine runs through 22 radians, about three and a half pairs of
            // bands, and the noise shifts them by up to 2.5 radians so they wave.
            const float wobble = fbm(p * 0.03f, seed) * 2.5f;
            return mix(look.first, look.second, 0.5f + 0.5f * std::sin(n.y * 11.0f + wobble));
        }
        case Surface::CRATERS: {
            Vector3 c = mix(look.first, look.second, fbm(p * 0.04f, seed) * 0.8f);
            // Crater centres fall in the square from 60 to 196 px, at most 96 px from the middle
            // and so on a ball of radius 100. Where craters overlap, the later one is mixed over
            // the earlier.
            for (int i = 0; i < 9; ++i) {
                const Vector2 at{60.0f + 136.0f * hash(i, 1, seed),
                                 60.0f + 136.0f * hash(i, 2, seed)};
                const float r = 8.0f + 16.0f * hash(i, 3, seed);
                const float d = glm::length(p - at) / r;
                if (d < 1.0f)
                    c = mix(c, look.second, 0.55f - 0.35f * d);
                else if (d < 1.15f)
                    c = mix(c, look.first * 1.2f, 0.5f);
            }
            return c;
        }
        case Surface::ICE: {
            // The noise crosses 0.5 along thin winding lines, where this is zero. The first colour
            // is full on the line and gone 1/6 away from it.
            const float cracks = std::abs(fbm(p * 0.05f, seed) - 0.5f);
            return mix(look.second, look.first, 1.0f - cracks * 6.0f);
        }
        case Surface::LAVA: {
            // The same lines as in the ice, but narrower: the glowing second colour is gone once
            // the noise is 1/14 from 0.5.
            const float cracks = std::abs(fbm(p * 0.045f, seed) - 0.5f);
            return mix(look.second, look.first, cracks * 14.0f);
        }
        case Surface::SWIRL: {
            // The twist grows from nothing in the middle to 3 radians at the rim, which winds the
            // pattern up. Reading the noise through the cosine and sine avoids a seam where the
            // angle jumps from PI to -PI.
            const float angle = std::atan2(n.y, n.x) + 3.0f * (1.0f - n.z);
            const float t = fbm(Vector2{std::cos(angle), std::sin(angle)} * 3.0f + p * 0.01f, seed);
            return mix(look.first, look.second, (t - 0.3f) * 2.2f);
        }
    }
    return look.first;
}

// `episode` must be from 1 to MAP_PLANET_COUNT, as the table is read without a check. The order of
// painting gives the depth: the far half of the ring, the air, the ball over both, then the near
// half.
engine::TextureData planet(int episode) {
    const PlanetLook& look = PLANETS[static_cast<size_t>(episode - 1)];
    const int seed = episode * 31;
    PictureCanvas s(256, 256);
    const Vector2 centre{128.0f, 128.0f};
    const float radius = look.ring ? 78.0f : 100.0f;
    const float tilt = look.tilt * engine::DEG2RAD;
    const auto ringDistance = [&](Vector2 p) {  // 0 on the ring's middle line, in radii
        const Vector2 d = p - centre;
        const Vector2 q{d.x * std::cos(tilt) + d.y * std::sin(tilt),
                        -d.x * std::sin(tilt) + d.y * std::cos(tilt)};
        return glm::length(q / Vector2{1.55f, 0.42f}) / radius;
    };
    const auto ringColour = [&](Vector2 p, bool front) {
        const float r = ringDistance(p);
        if (r < 1.12f || r > 1.55f) return Vector4{0.0f};
        const Vector2 d = p - centre;
        const float side = d.x * std::sin(tilt) - d.y * std::cos(tilt);  // > 0: the far half
        // One test serves both passes: with `front` false only the half above the ring's long axis
        // is kept, with `front` true only the half below it.
        if ((side > 0.0f) == front) return Vector4{0.0f};
        const float bands = 0.6f + 0.4f * std::sin(r * 60.0f);
        return Vector4{mix(look.second, look.first, 0.3f), 0.85f * bands};
    };
    if (look.ring) s.paint([&](Vector2 p) { return ringColour(p, false); });
    // The glow of the air around the rim.
    s.paint([&](Vector2 p) {
        const float d = glm::length(p - centre) - radius;
        if (d < 0.0f || d > 14.0f) return Vector4{0.0f};
        return Vector4{look.air, 0.45f * (1.0f - d / 14.0f)};
    });
    // Rows run downwards, so the negative y puts the light at the upper left, and the positive z
    // brings it in front of the ball.
    const Vector3 light = glm::normalize(Vector3{-0.55f, -0.5f, 0.65f});
    s.paint([&](Vector2 p) {
        const Vector2 d = (p - centre) / radius;
        const float rr = glm::dot(d, d);
        // Just outside the rim the cover falls from a half to nothing within half a pixel, which
        // smooths the edge. Returning here also keeps the square root below from a negative
        // number.
        if (rr > 1.0f) {
            const float edge = std::clamp((1.0f - std::sqrt(rr)) * radius + 0.5f, 0.0f, 1.0f);
            if (edge <= 0.0f) return Vector4{0.0f};
            return Vector4{look.first * 0.4f, edge};
        }
        const Vector3 n{d.x, d.y, std::sqrt(1.0f - rr)};
        // The side away from the light keeps 18% of its colour.
        const float lit = 0.18f + 0.82f * std::max(0.0f, glm::dot(n, light));
        Vector3 c = surfaceColour(look, n, p, seed) * lit;
        if (look.surface == Surface::LAVA) c += look.second * 0.35f * (1.0f - lit);  // glows
        // The cube keeps the haze close to the rim: none in the middle, about 4% at 0.8 of the
        // radius, 60% at the rim itself.
        c = mix(c, look.air, std::pow(1.0f - n.z, 3.0f) * 0.6f);  // haze at the rim
        return Vector4{c, 1.0f};
    });
    if (look.ring) s.paint([&](Vector2 p) { return ringColour(p, true); });
    return s.texture();
}

// --- The ship, its flame, the flag, the finger, stars and route dots ---

const Vector4 OUTLINE{0.06f, 0.07f, 0.1f, 1.0f};

engine::TextureData ship() {
    PictureCanvas s(128, 128);
    const std::vector<Shape> parts = {
        polygon({{64, 8}, {84, 60}, {80, 104}, {48, 104}, {44, 60}}),  // hull
        polygon({{48, 60}, {14, 100}, {20, 110}, {50, 96}}),           // left wing
        polygon({{80, 60}, {114, 100}, {108, 110}, {78, 96}}),         // right wing
        polygon({{52, 100}, {76, 100}, {72, 116}, {56, 116}}),         // engine
    };
    // All outlines go down before any fill, so none cuts across a neighbouring part. The hull is
    // filled after the wings and engine to cover their roots; the indices below follow the order
    // of the list.
    for (const Shape& part : parts)
        s.fill(part, OUTLINE, 3.0f);
    s.fill(parts[1], {0.75f, 0.2f, 0.15f, 1.0f});
    s.fill(parts[2], {0.75f, 0.2f, 0.15f, 1.0f});
    s.fill(parts[3], {0.45f, 0.47f, 0.52f, 1.0f});
    s.fill(parts[0], {0.88f, 0.9f, 0.94f, 1.0f});
    s.fill(polygon({{64, 14}, {70, 40}, {58, 40}}), {0.7f, 0.74f, 0.8f, 1.0f});
    s.fill(ellipse({64, 52}, {8, 13}), {0.2f, 0.65f, 0.95f, 1.0f});
    s.fill(ellipse({62, 48}, {3, 5}), {0.8f, 0.95f, 1.0f, 0.8f});
    return s.texture();
}

engine::TextureData flame() {
    PictureCanvas s(64, 128);
    s.paint([](Vector2 p) {
        const float t = p.y / 128.0f;  // 0 at the engine, 1 at the tip
        // Half the flame's width in pixels: 8.5 at the engine, about 10.4 a quarter of the way
        // down, and nothing at the tip.
        const float half = 22.0f * (1.0f - t) * std::sqrt(std::max(t, 0.0f) + 0.15f);
        const float d = std::abs(p.x - 32.0f);
        if (d > half) return Vector4{0.0f};
        const float core = 1.0f - d / std::max(half, 1e-3f);
        const Vector3 c =
            mix(Vector3{1.0f, 0.35f, 0.05f}, Vector3{1.0f, 0.95f, 0.6f}, core * (1.0f - t));
        return Vector4{c, std::clamp(core * 1.5f, 0.0f, 1.0f) * (1.0f - t * 0.7f)};
    });
    return s.texture();
}

engine::TextureData flag() {
    PictureCanvas s(96, 128);
    const Shape pole = capsule({14, 10}, {14, 122}, 3.5f);
    s.fill(pole, OUTLINE, 2.0f);
    s.fill(pole, {0.82f, 0.84f, 0.88f, 1.0f});
    s.fill(circle({14, 9}, 5), {1.0f, 0.8f, 0.2f, 1.0f});
    // Top and bottom follow the same wave, so the cloth stays 46 px high. Its 70 px of length make
    // 6.3 radians, about one whole wave.
    const auto cloth = [](Vector2 p) {
        const float wave = 5.0f * std::sin((p.x - 18.0f) * 0.09f);
        const float top = 16.0f + wave, bottom = 62.0f + wave;
        return std::max({18.0f - p.x, p.x - 88.0f, top - p.y, p.y - bottom});
    };
    s.fill(cloth, OUTLINE, 2.5f);
    s.fill(cloth, {0.1f, 0.62f, 0.22f, 1.0f});
    s.fill(star({52, 39}, 14, 6), {1.0f, 0.92f, 0.35f, 1.0f});
    return s.texture();
}

engine::TextureData finger() {
    PictureCanvas s(128, 128);
    const Vector4 skin{1.0f, 0.8f, 0.62f, 1.0f};
    const std::vector<Shape> parts = {
        capsule({28, 28}, {70, 70}, 11.0f),     // the pointing finger, up and to the left
        ellipse({86, 88}, {28, 24}),            // the fist
        capsule({80, 110}, {106, 118}, 10.0f),  // the sleeve's edge of the hand
    };
    // With every outline below every fill, the three shapes join into one hand without lines
    // between them.
    for (const Shape& part : parts)
        s.fill(part, OUTLINE, 3.0f);
    for (const Shape& part : parts)
        s.fill(part, skin);
    for (int i = 0; i < 3; ++i) {  // the folded fingers
        const float y = 78.0f + 11.0f * static_cast<float>(i);
        s.fill(capsule({70, y}, {100, y + 6.0f}, 1.2f), {0.6f, 0.4f, 0.3f, 0.8f});
    }
    s.fill(ellipse({33, 31}, {5, 4}), {1.0f, 0.93f, 0.88f, 0.9f});  // the nail
    return s.texture();
}

engine::TextureData starPicture() {
    PictureCanvas s(128, 128);
    s.paint([](Vector2 p) {
        const float d = glm::length(p - Vector2{64.0f, 64.0f});
        // At the picture's edge, 64 px out, the glow's alpha is about 0.001, so no square border
        // shows.
        return Vector4{0.8f, 0.9f, 1.0f, 0.35f * std::exp(-d * d / 700.0f)};
    });
    s.fill(star({64, 66}, 56, 22), {1.0f, 0.97f, 0.8f, 1.0f});
    s.fill(star({64, 66}, 28, 10), {1.0f, 1.0f, 1.0f, 0.8f});
    return s.texture();
}

engine::TextureData routeDot() {
    PictureCanvas s(32, 32);
    s.paint([](Vector2 p) {
        const float d = glm::length(p - Vector2{16.0f, 16.0f}) / 14.0f;
        // The dot fades out 14 px from the centre, which leaves a clear margin inside the 32 px
        // picture.
        return Vector4{0.85f, 0.9f, 1.0f, std::clamp(1.0f - d * d, 0.0f, 1.0f)};
    });
    return s.texture();
}

}  // namespace

// This is also the name the texture is stored under, so whoever draws a planet must ask for it by
// this same string.
std::string planetPicture(int episode) {
    return "map_planet_" + std::to_string(episode);
}

void installMapPictures(engine::RenderResources& resources) {
    const auto install = [&resources](const std::string& name,
                                      const std::function<engine::TextureData()>& make) {
        // The check comes before `make`, so a second call paints nothing again.
        if (resources.texture(name) == nullptr) resources.setTexture(name, make());
    };
    for (int episode = 1; episode <= MAP_PLANET_COUNT; ++episode)
        install(planetPicture(episode), [episode] { return planet(episode); });
    install(std::string(MAP_SHIP), ship);
    install(std::string(MAP_FLAME), flame);
    install(std::string(MAP_FLAG), flag);
    install(std::string(MAP_FINGER), finger);
    install(std::string(MAP_STAR), starPicture);
    install(std::string(MAP_ROUTE_DOT), routeDot);
}

}  // namespace art
