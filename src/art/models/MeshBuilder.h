#pragma once
// Builds low-poly meshes from primitives. Triangles are lit by their own face (see MeshVertex),
// so corners with the same place, colour and texture position are shared: a closed limb or
// ball costs a third of the vertices of separate triangles.

#include <cstdint>
#include <map>
#include <tuple>

#include "engine/Math.h"
#include "engine/render/RenderResources.h"

namespace art {

// RGBA8 with red in the lowest byte, from components in [0, 1].
uint32_t packColor(const engine::Vector4& rgba);
inline uint32_t packColor(float r, float g, float b, float a = 1.0f) {
    return packColor(engine::Vector4{r, g, b, a});
}

class MeshBuilder {
  public:
    // --- State applied to the primitives that follow ---
    void setColor(uint32_t rgba) { color_ = rgba; }
    void setColor(float r, float g, float b) { color_ = packColor(r, g, b); }
    void setTransform(const engine::Matrix4& m) { transform_ = m; }  // local to mesh space
    void resetTransform() { transform_ = engine::Matrix4(1.0f); }

    // --- Primitives (corners counter-clockwise seen from outside) ---
    void triangle(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
    void quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d);
    // Axis-aligned box: 12 triangles.
    void box(const engine::Vector3& center, const engine::Vector3& halfExtents);
    // A box whose top face is scaled: bottom at y0 with half sizes (bx, bz), top at y1 with
    // (tx, tz), the top shifted by `topOffset` on x-z. 12 triangles.
    void frustum(float y0, float bx, float bz, float y1, float tx, float tz,
                 const engine::Vector2& topOffset = {0.0f, 0.0f});
    // A prism along +x from 0 to 1 with `sides` faces, radius r0 at 0 and r1 at 1 (0: a point),
    // for limbs posed by a part matrix. 2 * sides triangles (a point end saves one per side).
    void limb(int sides, float r0, float r1, bool caps = false);
    // A flat strip along +x from 0 to 1 in the x-z plane, half width w0 at 0 and w1 at 1 (0: a
    // point), for thin limbs: 2 triangles (1 with a point end). Mark its mesh double-sided.
    void ribbon(float w0, float w1);
    // Ellipsoid with `segments` around y and `rings` from pole to pole; `jitter` moves corners
    // outward by up to that fraction, deterministic for `seed`.
    void ellipsoid(const engine::Vector3& center, const engine::Vector3& radii, int segments,
                   int rings, float jitter = 0.0f, uint32_t seed = 1);
    // Cone from a base circle to a tip `height` above it (below when negative); no base face.
    void cone(const engine::Vector3& base, float radius, float height, int sides);
    // Upright cylinder (axis along z) of `sides` faces and two caps.
    void disc(float radius, float thickness, int sides, uint32_t rimColor);
    // Octahedron stretched by the radii. 8 triangles.
    void octahedron(const engine::Vector3& center, const engine::Vector3& radii);
    // A flat quad on x-z at height y, uv from 0 to 1, normal up. 2 triangles.
    void groundQuad(float halfSize, float y);
    // A flat polygon of `sides` on x-z at height y around the origin, its sides touching the
    // circle of `radius`; uv from 0 to 1 across that circle's square, normal up. `sides` - 2
    // triangles.
    void groundDisc(float radius, int sides, float y);

    // The mesh built so far; the builder is left empty, white and untransformed.
    engine::MeshData build();
    size_t triangleCount() const { return mesh_.indices.size() / 3; }

  private:
    void vertex(const engine::Vector3& p, const engine::Vector2& uv);

    engine::MeshData mesh_;
    std::map<std::tuple<float, float, float, float, float, uint32_t>, uint32_t> corners_;
    engine::Matrix4 transform_{1.0f};
    uint32_t color_ = 0xffffffffu;
};

}  // namespace art
