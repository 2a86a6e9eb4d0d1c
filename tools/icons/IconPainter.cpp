#include "icons/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "art/ArtNames.h"
// The game's art: its spider model and ground texture.
#include "art/models/ModelLibrary.h"
#include "art/ProceduralTextures.h"

namespace icons {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// The layout, in units of the icon's half width (the icon spans -1 to 1, y up).
constexpr float PLANET_RADIUS = 0.74f;
constexpr float RING_RADIUS = 0.87f;
constexpr float RING_HALF_WIDTH = 0.045f;
constexpr float TICK_INNER = 0.6f;   // the crosshair's four marks run from here ...
constexpr float TICK_OUTER = 0.99f;  // ... to here
constexpr float TICK_HALF_WIDTH = 0.03f;
constexpr float SPIDER_RADIUS = 0.6f;  // the spider fits a circle this big
constexpr float SPIDER_TURN = 0.6f;    // radians: the head points to the upper right
constexpr float OUTLINE_WIDTH = 0.035f;

const Vector4 CROSSHAIR{1.0f, 0.27f, 0.2f, 1.0f};
const Vector4 CROSSHAIR_EDGE{0.16f, 0.02f, 0.02f, 1.0f};
const Vector4 OUTLINE{0.97f, 0.93f, 0.82f, 1.0f};
const Vector4 ATMOSPHERE{0.55f, 0.78f, 1.0f, 1.0f};

// One triangle of the spider in icon units (x right, y up) with its height above the ground.
struct Triangle {
    Vector2 corner[3];
    float height[3];
    Vector4 colour;
};

Vector4 unpack(uint32_t rgba) {
    return Vector4{static_cast<float>(rgba & 0xffu), static_cast<float>((rgba >> 8) & 0xffu),
                   static_cast<float>((rgba >> 16) & 0xffu), 255.0f} /
           255.0f;
}

// The idle spider's triangles, turned and scaled to fit SPIDER_RADIUS, each lit flat by its
// face as the game lights it.
std::vector<Triangle> spiderFromAbove() {
    const art::ModelLibrary library;
    const art::Model* model = library.find(art::SPIDER_LARGE);
    std::vector<art::PartInstance> parts;
    model->pose(art::PoseInput{}, parts);

    const float cs = std::cos(SPIDER_TURN), sn = std::sin(SPIDER_TURN);
    const Vector3 light = glm::normalize(Vector3{-0.35f, 1.0f, 0.45f});
    std::vector<Triangle> triangles;
    Vector2 low{std::numeric_limits<float>::max()}, high{-std::numeric_limits<float>::max()};
    for (const art::PartInstance& part : parts) {
        const engine::MeshData& mesh = library.meshes()[static_cast<size_t>(part.mesh)].data;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vector3 p[3];
            Vector4 colour{0.0f};
            for (int k = 0; k < 3; ++k) {
                const engine::MeshVertex& v = mesh.vertices[mesh.indices[i + k]];
                const Vector3 world = Vector3(part.local * Vector4(v.position, 1.0f));
                // Ground x-z seen from above, z forward on screen, turned about the vertical.
                p[k] = {world.x * cs + world.z * sn, world.y, -world.x * sn + world.z * cs};
                colour += unpack(v.color) / 3.0f;
            }
            Vector3 normal = glm::cross(p[1] - p[0], p[2] - p[0]);
            if (glm::length(normal) < 1e-9f) continue;
            normal = glm::normalize(normal);
            if (normal.y < 0.0f) normal = -normal;  // thin strips are seen from either side
            const float lit =
                mesh.emissive ? 1.0f : 0.45f + 0.55f * std::max(0.0f, glm::dot(normal, light));
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                t.corner[k] = {p[k].x, p[k].z};
                t.height[k] = p[k].y;
                low = glm::min(low, t.corner[k]);
                high = glm::max(high, t.corner[k]);
            }
            t.colour = Vector4(Vector3(colour * part.tint) * lit, 1.0f);
            triangles.push_back(t);
        }
    }
    const Vector2 centre = (low + high) * 0.5f;
    float reach = 0.0f;
    for (const Triangle& t : triangles)
        for (const Vector2& c : t.corner)
            reach = std::max(reach, glm::length(c - centre));
    for (Triangle& t : triangles)
        for (Vector2& c : t.corner)
            c = (c - centre) * (SPIDER_RADIUS / reach);
    return triangles;
}

// A square canvas of `side` pixels over the icon's -1..1 square, with premultiplied colours.
class Canvas {
  public:
    explicit Canvas(int side)
        : side_(side), pixels_(static_cast<size_t>(side * side), Vector4{0.0f}) {}

    int side() const { return side_; }
    // The icon position of a pixel's centre.
    Vector2 at(int x, int y) const {
        const float s = static_cast<float>(side_);
        return {(static_cast<float>(x) + 0.5f) / s * 2.0f - 1.0f,
                1.0f - (static_cast<float>(y) + 0.5f) / s * 2.0f};
    }
    // The pixel position of an icon position.
    Vector2 pixel(Vector2 p) const {
        const float s = static_cast<float>(side_);
        return {(p.x + 1.0f) * 0.5f * s, (1.0f - p.y) * 0.5f * s};
    }
    // Paints a straight (not premultiplied) colour over pixel (x, y).
    void paint(int x, int y, Vector4 colour) {
        Vector4& p = pixels_[index(x, y)];
        const Vector4 c{Vector3(colour) * colour.w, colour.w};
        p = c + p * (1.0f - colour.w);
    }
    size_t index(int x, int y) const { return static_cast<size_t>(y * side_ + x); }

    // Averages blocks of `factor` squared pixels into the finished picture.
    engine::TextureData shrink(int factor) const {
        engine::TextureData out;
        out.width = out.height = side_ / factor;
        out.repeat = false;
        out.rgba.reserve(static_cast<size_t>(out.width * out.height * 4));
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                Vector4 sum{0.0f};
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i)
                        sum += pixels_[index(x * factor + i, y * factor + j)];
                sum /= static_cast<float>(factor * factor);
                const Vector3 straight = sum.w > 0.0f ? Vector3(sum) / sum.w : Vector3{0.0f};
                for (const float v : {straight.x, straight.y, straight.z, sum.w}) {
                    out.rgba.push_back(
                        static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)));
                }
            }
        }
        return out;
    }

  private:
    int side_;
    std::vector<Vector4> pixels_;
};

// The spider's colours where it covers a pixel (alpha 0 elsewhere), the nearest surface winning.
std::vector<Vector4> rasterize(const Canvas& canvas, const std::vector<Triangle>& triangles) {
    const int side = canvas.side();
    std::vector<Vector4> colour(static_cast<size_t>(side * side), Vector4{0.0f});
    std::vector<float> depth(colour.size(), -std::numeric_limits<float>::max());
    for (const Triangle& t : triangles) {
        const Vector2 a = canvas.pixel(t.corner[0]), b = canvas.pixel(t.corner[1]),
                      c = canvas.pixel(t.corner[2]);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                const float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float h = w0 * t.height[0] + w1 * t.height[1] + w2 * t.height[2];
                const size_t i = canvas.index(x, y);
                if (h <= depth[i]) continue;
                depth[i] = h;
                colour[i] = t.colour;
            }
        }
    }
    return colour;
}

// Squared distance along one line to the nearest zero of `f` (Felzenszwalb and Huttenlocher).
void distanceLine(std::vector<float>& f, int n, std::vector<int>& v, std::vector<float>& z,
                  std::vector<float>& d) {
    constexpr float INF = std::numeric_limits<float>::max();
    int k = 0;
    v[0] = 0;
    z[0] = -INF;
    z[1] = INF;
    for (int q = 1; q < n; ++q) {
        float s = 0.0f;
        while (true) {
            const int r = v[static_cast<size_t>(k)];
            s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) -
                 (f[static_cast<size_t>(r)] + static_cast<float>(r * r))) /
                static_cast<float>(2 * q - 2 * r);
            if (s > z[static_cast<size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) s = z[static_cast<size_t>(k)];
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = INF;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q))
            ++k;
        const int r = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] =
            static_cast<float>((q - r) * (q - r)) + f[static_cast<size_t>(r)];
    }
    std::copy(d.begin(), d.begin() + n, f.begin());
}

// Distance in pixels from every pixel to the nearest one the spider covers.
std::vector<float> distanceToSpider(const std::vector<Vector4>& spider, int side) {
    // Large but finite, so that the sums above stay finite.
    const float far = static_cast<float>(4 * side * side);
    std::vector<float> grid(spider.size());
    for (size_t i = 0; i < spider.size(); ++i)
        grid[i] = spider[i].w > 0.0f ? 0.0f : far;
    const size_t n = static_cast<size_t>(side);
    std::vector<float> line(n), d(n), z(n + 1);
    std::vector<int> v(n);
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t a = 0; a < n; ++a) {
            for (size_t b = 0; b < n; ++b)
                line[b] = pass == 0 ? grid[b * n + a] : grid[a * n + b];
            distanceLine(line, side, v, z, d);
            for (size_t b = 0; b < n; ++b)
                (pass == 0 ? grid[b * n + a] : grid[a * n + b]) = line[b];
        }
    }
    for (float& g : grid)
        g = std::sqrt(g);
    return grid;
}

Vector4 planetAt(Vector2 p, const engine::TextureData& ground) {
    const Vector2 local = p / PLANET_RADIUS;
    const float facing = std::sqrt(std::max(0.0f, 1.0f - glm::dot(local, local)));
    const Vector3 normal{local.x, local.y, facing};
    const float shade =
        0.2f + 0.8f * std::max(0.0f, glm::dot(normal, glm::normalize(Vector3{-0.5f, 0.6f, 0.65f})));
    // The ground wraps round the ball: texture positions by the angle from the centre.
    const auto wrap = [&](float t, int n) {
        const int i = static_cast<int>(
            std::floor((std::asin(t) / engine::PI + 0.5f) * 1.5f * static_cast<float>(n)));
        return ((i % n) + n) % n;
    };
    const size_t texel = static_cast<size_t>(wrap(-local.y, ground.height) * ground.width +
                                             wrap(local.x, ground.width)) *
                         4;
    const Vector3 soil =
        Vector3{ground.rgba[texel], ground.rgba[texel + 1], ground.rgba[texel + 2]} / 255.0f;
    const float rim = std::pow(1.0f - facing, 2.5f) * 0.75f;
    return Vector4(glm::mix(soil * shade, Vector3(ATMOSPHERE) * (0.35f + 0.65f * shade), rim),
                   1.0f);
}

// Signed distance to the crosshair: the ring and four marks across it.
float crosshairDistance(Vector2 p, float grow) {
    float d = std::abs(glm::length(p) - RING_RADIUS) - (RING_HALF_WIDTH + grow);
    const Vector2 a = glm::abs(p);
    for (const Vector2 q : {a, Vector2{a.y, a.x}}) {  // marks on both axes
        const Vector2 half{(TICK_OUTER - TICK_INNER) * 0.5f, TICK_HALF_WIDTH + grow};
        const Vector2 e = glm::abs(q - Vector2{(TICK_OUTER + TICK_INNER) * 0.5f, 0.0f}) - half;
        d = std::min(d,
                     glm::length(glm::max(e, Vector2{0.0f})) + std::min(std::max(e.x, e.y), 0.0f));
    }
    return d;
}

}  // namespace

engine::TextureData paintIcon(int size) {
    const int factor = std::max(2, (1024 + size - 1) / size);  // supersampling, for smooth edges
    Canvas canvas(size * factor);
    // A pixel of the finished icon in icon units: the thinnest a line may be.
    const float onePixel = 2.0f / static_cast<float>(size);
    const float hiresPixel = 2.0f / static_cast<float>(canvas.side());
    const float crosshairGrow = std::max(0.0f, onePixel * 0.5f - TICK_HALF_WIDTH);
    const float edge = std::max(onePixel * 0.25f, 0.012f);
    const float spiderGrow = onePixel * 0.3f;  // keeps the legs visible at the small sizes
    // Below 32 pixels an outline would blur the spider into the ground: dark on the planet reads.
    const float outline = size < 32 ? 0.0f : std::max(onePixel * 0.4f, OUTLINE_WIDTH);

    const engine::TextureData ground = art::makeGroundDesert(128);
    const std::vector<Vector4> spider = rasterize(canvas, spiderFromAbove());
    const std::vector<float> toSpider = distanceToSpider(spider, canvas.side());
    const Vector4 legColour = Vector4{0.08f, 0.08f, 0.12f, 1.0f};

    for (int y = 0; y < canvas.side(); ++y) {
        for (int x = 0; x < canvas.side(); ++x) {
            const Vector2 p = canvas.at(x, y);
            if (glm::length(p) < PLANET_RADIUS) canvas.paint(x, y, planetAt(p, ground));
            const float cross = crosshairDistance(p, crosshairGrow);
            if (cross < edge) canvas.paint(x, y, cross < 0.0f ? CROSSHAIR : CROSSHAIR_EDGE);
            const size_t i = canvas.index(x, y);
            const float reach = toSpider[i] * hiresPixel;
            if (reach <= spiderGrow + outline) {
                canvas.paint(x, y,
                             spider[i].w > 0.0f    ? spider[i]
                             : reach <= spiderGrow ? legColour
                                                   : OUTLINE);
            }
        }
    }
    return canvas.shrink(factor);
}

}  // namespace icons
