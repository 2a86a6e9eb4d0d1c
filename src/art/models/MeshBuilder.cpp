/*
 * Turns simple shapes into one indexed triangle mesh. The solid shapes break down into triangle(),
 * which applies the current transform, drops slivers and hands the corners to vertex(); the ground
 * shapes carry texture positions and so call vertex() themselves. vertex() merges equal corners
 * through a map that has to stay in step with the vertex list. Colour and transform are state that
 * applies to whatever is added next, until build() hands out the mesh and resets everything, so
 * one builder can make many meshes in turn.
 */
#include "art/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// Clamping comes first because a component above 1 would spill into the next channel's bits.
// Orange (1, 0.5, 0, 1) gives the bytes 255, 128, 0, 255 and so 0xff0080ff.
uint32_t packColor(const Vector4& rgba) {
    const auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(rgba.x) | (byte(rgba.y) << 8) | (byte(rgba.z) << 16) | (byte(rgba.w) << 24);
}

// Expects p already in mesh space. Positions are compared exactly, so corners merge only when
// their floats are equal; colour is in the key because a vertex holds just one.
void MeshBuilder::vertex(const Vector3& p, const Vector2& uv) {
    const auto key = std::make_tuple(p.x, p.y, p.z, uv.x, uv.y, color_);
    // The list's size before the push is the index the new vertex will get, so an insertion here
    // must be followed by exactly one push_back.
    const auto [it, inserted] =
        corners_.try_emplace(key, static_cast<uint32_t>(mesh_.vertices.size()));
    if (inserted) {
        engine::MeshVertex v;
        v.position = p;
        v.uv = uv;
        v.color = color_;
        mesh_.vertices.push_back(v);
    }
    mesh_.indices.push_back(it->second);
}

void MeshBuilder::triangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 pa = Vector3(transform_ * Vector4(a, 1.0f));
    const Vector3 pb = Vector3(transform_ * Vector4(b, 1.0f));
    const Vector3 pc = Vector3(transform_ * Vector4(c, 1.0f));
    // The cross product's length is twice the area, measured after the transform: edges of 1e-5 at
    // a right angle give 1e-10 and are dropped, edges of 1e-4 give 1e-8 and stay. Returning before
    // vertex() leaves no unused corners behind.
    if (glm::length(glm::cross(pb - pa, pc - pa)) < 1e-9f) return;  // degenerate: nothing to see
    vertex(pa, {0.0f, 0.0f});
    vertex(pb, {0.0f, 0.0f});
    vertex(pc, {0.0f, 0.0f});
}

// Split along a-c, so four corners that are not in one plane fold there. If two neighbouring
// corners coincide, the triangle that collapses is dropped and the other remains.
void MeshBuilder::quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::box(const Vector3& center, const Vector3& h) {
    // The signs pick a corner: centre 0.07 with half size 0.035 spans 0.035 to 0.105. Each corner
    // is computed the same way for its three faces, so the floats match and a box needs 8 vertices
    // for its 36 indices.
    const auto p = [&](float x, float y, float z) { return center + Vector3{x, y, z} * h; };
    quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // +z
    quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // -z
    quad(p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // +x
    quad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // -x
    quad(p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1));      // +y
    quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // -y
}

void MeshBuilder::frustum(float y0, float bx, float bz, float y1, float tx, float tz,
                          const Vector2& o) {
    // Both rings run counter-clockwise seen from above and pair up by index, which the side quads
    // rely on. The faces point outward only while y1 is above y0.
    const Vector3 b[4] = {{-bx, y0, bz}, {bx, y0, bz}, {bx, y0, -bz}, {-bx, y0, -bz}};
    // The offset's y moves the top along z: tz 0.045 with o.y -0.05 puts it between z -0.095 and
    // -0.005.
    const Vector3 t[4] = {{-tx + o.x, y1, tz + o.y},
                          {tx + o.x, y1, tz + o.y},
                          {tx + o.x, y1, -tz + o.y},
                          {-tx + o.x, y1, -tz + o.y}};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        quad(b[i], b[j], t[j], t[i]);
    }
    quad(t[0], t[1], t[2], t[3]);
    quad(b[3], b[2], b[1], b[0]);
}

void MeshBuilder::limb(int sides, float r0, float r1, bool caps) {
    std::vector<Vector3> ring0, ring1;
    for (int i = 0; i < sides; ++i) {
        const float a = 2.0f * engine::PI * static_cast<float>(i) / static_cast<float>(sides);
        const Vector3 dir{0.0f, std::cos(a), std::sin(a)};
        ring0.push_back(Vector3{0.0f, 0.0f, 0.0f} + dir * r0);
        ring1.push_back(Vector3{1.0f, 0.0f, 0.0f} + dir * r1);
    }
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        // The rings run counter-clockwise around +x, so i -> j -> far end faces outward.
        if (r0 <= 0.0f) {
            triangle(ring0[i], ring1[j], ring1[i]);
        } else if (r1 <= 0.0f) {
            // With the far ring shrunk to a point, a quad's second triangle would be empty, so one
            // triangle per side is enough.
            triangle(ring0[i], ring0[j], ring1[i]);
        } else {
            quad(ring0[i], ring0[j], ring1[j], ring1[i]);
        }
    }
    if (caps) {
        // Each cap is a fan from corner 0 with sides - 2 triangles. The two fans wind in opposite
        // directions so that one faces -x and the other +x; a pointed end has nothing to close.
        for (int i = 1; i + 1 < sides; ++i) {
            if (r0 > 0.0f) triangle(ring0[0], ring0[i + 1], ring0[i]);
            if (r1 > 0.0f) triangle(ring1[0], ring1[i], ring1[i + 1]);
        }
    }
}

// The corners wind so that the face looks toward +y. With w1 at 0, c and d are the same point and
// a single triangle covers the strip.
void MeshBuilder::ribbon(float w0, float w1) {
    const Vector3 a{0.0f, 0.0f, -w0}, b{0.0f, 0.0f, w0}, c{1.0f, 0.0f, w1}, d{1.0f, 0.0f, -w1};
    if (w1 <= 0.0f) {
        triangle(a, b, c);
    } else {
        quad(a, b, c, d);
    }
}

void MeshBuilder::ellipsoid(const Vector3& center, const Vector3& radii, int segments, int rings,
                            float jitter, uint32_t seed) {
    // Corners on a grid of longitude x latitude; the poles are single points.
    std::vector<Vector3> grid(static_cast<size_t>((rings + 1) * segments));
    // The + 1 keeps seed 0 from giving state 0, from which shifts and xors only ever produce 0
    // again.
    uint32_t state = seed * 2654435761u + 1u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000u) / 10000.0f;
    };
    for (int r = 0; r <= rings; ++r) {
        const float lat = engine::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float lon =
                2.0f * engine::PI * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 unit{std::sin(lat) * std::sin(lon), std::cos(lat),
                         std::sin(lat) * std::cos(lon)};
            // Every segment has its own copy of the pole in the grid; jittering them separately
            // would tear the tip open. The other corners draw their numbers in grid order, so
            // changing the loops changes the shape a seed gives.
            const bool pole = r == 0 || r == rings;
            const float scale = 1.0f + (pole ? 0.0f : jitter * next());
            grid[static_cast<size_t>(r * segments + s)] = center + unit * radii * scale;
        }
    }
    const auto at = [&](int r, int s) {
        // The last segment wraps to column 0 and reuses its jittered corners, which closes the
        // seam.
        return grid[static_cast<size_t>(r * segments + (s % segments))];
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const Vector3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // In the first row a and b are both the pole, in the last row c and d are, so those
            // rows take one triangle per segment. With 6 segments and 4 rings that makes 6 + 24 +
            // 6 = 36 triangles.
            if (r == 0) {
                triangle(a, d, c);
            } else if (r == rings - 1) {
                triangle(a, d, b);
            } else {
                quad(a, d, c, b);
            }
        }
    }
}

void MeshBuilder::cone(const Vector3& base, float radius, float height, int sides) {
    const Vector3 tip = base + Vector3{0.0f, height, 0.0f};
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * engine::PI * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * engine::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0 = base + Vector3{std::sin(a0), 0.0f, std::cos(a0)} * radius;
        const Vector3 p1 = base + Vector3{std::sin(a1), 0.0f, std::cos(a1)} * radius;
        if (height >= 0.0f) {
            triangle(p0, p1, tip);
        } else {
            triangle(p1, p0, tip);  // a hanging cone turns its faces the other way
        }
    }
}

// Switches the builder's colour between faces and rim on every side, then puts the caller's colour
// back. Rim and face corners differ in colour, so they are not shared unless rimColor equals the
// face colour.
void MeshBuilder::disc(float radius, float thickness, int sides, uint32_t rimColor) {
    const uint32_t face = color_;
    const float h = thickness * 0.5f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * engine::PI * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * engine::PI * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 p0{std::cos(a0) * radius, std::sin(a0) * radius, 0.0f};
        const Vector3 p1{std::cos(a1) * radius, std::sin(a1) * radius, 0.0f};
        color_ = face;
        triangle(Vector3{0, 0, h}, p0 + Vector3{0, 0, h}, p1 + Vector3{0, 0, h});
        triangle(Vector3{0, 0, -h}, p1 - Vector3{0, 0, h}, p0 - Vector3{0, 0, h});
        color_ = rimColor;
        quad(p0 - Vector3{0, 0, h}, p1 - Vector3{0, 0, h}, p1 + Vector3{0, 0, h},
             p0 + Vector3{0, 0, h});
    }
    color_ = face;
}

void MeshBuilder::octahedron(const Vector3& c, const Vector3& r) {
    const Vector3 top = c + Vector3{0, r.y, 0}, bottom = c - Vector3{0, r.y, 0};
    // Counter-clockwise seen from above; the lower triangles swap a and b to face outward as well.
    const Vector3 ring[4] = {c + Vector3{0, 0, r.z}, c + Vector3{r.x, 0, 0}, c - Vector3{0, 0, r.z},
                             c - Vector3{r.x, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = ring[i];
        const Vector3& b = ring[(i + 1) % 4];
        triangle(a, b, top);
        triangle(b, a, bottom);
    }
}

void MeshBuilder::groundQuad(float halfSize, float y) {
    const Vector3 p[4] = {{-halfSize, y, -halfSize},
                          {-halfSize, y, halfSize},
                          {halfSize, y, halfSize},
                          {halfSize, y, -halfSize}};
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // Bypasses triangle(), which would set every texture position to zero, so the transform is
    // applied here by hand.
    for (int i : order)
        vertex(Vector3(transform_ * Vector4(p[i], 1.0f)), uv[i]);
}

void MeshBuilder::groundDisc(float radius, int sides, float y) {
    const float step = 2.0f * glm::pi<float>() / static_cast<float>(sides);
    // For 8 sides the half step is 22.5 degrees, so corners lie at 1.082 times the radius and
    // their texture positions can pass the 0 to 1 range slightly, up to 1.041.
    const float corner = radius / std::cos(step * 0.5f);  // the sides touch the circle
    const auto at = [&](int i) {
        // Round the way groundQuad's corners go, so that the faces turn the same way.
        const float a = -static_cast<float>(i) * step;
        return Vector2{std::cos(a) * corner, std::sin(a) * corner};
    };
    const auto put = [&](const Vector2& xz) {
        vertex(Vector3(transform_ * Vector4(xz.x, y, xz.y, 1.0f)),
               Vector2{0.5f + 0.5f * xz.x / radius, 0.5f + 0.5f * xz.y / radius});
    };
    // A fan from the first corner: two triangles fewer than one from the middle.
    for (int i = 1; i + 1 < sides; ++i) {
        put(at(0));
        put(at(i));
        put(at(i + 1));
    }
}

engine::MeshData MeshBuilder::build() {
    // Measured from the mesh's origin, not from the middle of its vertices, so a shape built
    // off-centre gets a larger radius. An empty mesh gets 0.
    float radius = 0.0f;
    for (const auto& v : mesh_.vertices)
        radius = std::max(radius, glm::length(v.position));
    mesh_.boundingRadius = radius;
    engine::MeshData out = std::move(mesh_);
    mesh_ = {};
    // Old entries would point at vertices that the next mesh does not have.
    corners_.clear();
    color_ = 0xffffffffu;  // the next mesh starts white and untransformed
    transform_ = engine::Matrix4(1.0f);
    return out;
}

}  // namespace art
