// Meshes laid out for flat lighting keep their triangles and give each one a last corner of
// its own that carries its face normal.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "art/models/MeshBuilder.h"
#include "frontend/gl/FlatFaces.h"

using engine::Vector3;

namespace {

engine::MeshData box() {
    art::MeshBuilder b;
    b.box(Vector3{0.0f, 1.0f, 0.0f}, Vector3{0.5f, 1.0f, 0.25f});
    return b.build();
}

engine::MeshData ball() {
    art::MeshBuilder b;
    b.ellipsoid(Vector3{0.0f}, Vector3{1.0f, 0.6f, 0.8f}, 8, 6, 0.1f, 3);
    return b.build();
}

// A fan around one corner, the last triangle flat (all three corners on a line).
engine::MeshData fanWithADegenerateTriangle() {
    // Corner 0 belongs to all three triangles, so it can be the last corner of one at most. The
    // first two face +Y: for 0, 2, 1 the cross product of (1,0,1) and (1,0,0) is (0,1,0). The
    // third has its corners at x = 0, 1 and 2 on one line, so its cross product is zero.
    engine::MeshData m;
    for (const Vector3& p :
         {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 1}, Vector3{0, 0, 1}, Vector3{2, 0, 0}})
        m.vertices.push_back({p, {0.0f, 0.0f}, 0xffffffffu});
    m.indices = {0, 2, 1, 0, 3, 2, 0, 1, 4};
    return m;
}

}  // namespace

TEST(FlatFaces, EveryTriangleKeepsItsCornersAndEndsOnACornerOfItsOwn) {
    const struct {
        const char* name;
        engine::MeshData mesh;
    } cases[] = {{"box", box()}, {"ball", ball()}, {"fan", fanWithADegenerateTriangle()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::MeshData& in = c.mesh;
        const frontend::FlatFaces out = frontend::layOutFlatFaces(in);
        ASSERT_EQ(out.indices.size(), in.indices.size());
        ASSERT_EQ(out.normals.size(), out.vertices.size());
        // Allows at most one added vertex per triangle: the fan, with 5 vertices and 3 triangles,
        // may grow to 8.
        EXPECT_LE(out.vertices.size(), in.vertices.size() + in.indices.size() / 3);
        std::set<uint32_t> lastCorners;
        for (size_t t = 0; t < in.indices.size(); t += 3) {
            const auto at = [&](const std::vector<engine::MeshVertex>& v, uint32_t i) {
                return v[i].position;
            };
            // The same corners in the same turn, perhaps starting elsewhere.
            bool same = false;
            // Tries the three rotations. With shift 1, output corners 1, 2, 0 are compared with
            // input corners 0, 1, 2. A mirrored triangle matches no rotation, so reversed winding
            // fails. Positions are compared because a copied vertex has a different index.
            for (size_t shift = 0; shift < 3 && !same; ++shift) {
                same = true;
                for (size_t k = 0; k < 3; ++k) {
                    same = same && at(out.vertices, out.indices[t + (k + shift) % 3]) ==
                                       at(in.vertices, in.indices[t + k]);
                }
            }
            EXPECT_TRUE(same) << "triangle " << t / 3;
            const uint32_t last = out.indices[t + 2];
            // The insert reports false when an earlier triangle already ends on this vertex. Two
            // faces sharing it would have to share one normal.
            EXPECT_TRUE(lastCorners.insert(last).second) << "triangle " << t / 3;
            const Vector3 a = at(out.vertices, out.indices[t]),
                          b = at(out.vertices, out.indices[t + 1]), d = at(out.vertices, last);
            const Vector3 across = glm::cross(b - a, d - a);
            const Vector3& n = out.normals[last];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            // A triangle without area has no direction to compare, and normalizing its zero vector
            // would divide by zero. Its stored normal must still have length 1, as checked above.
            // For the others, 0.9999 allows a tilt of about 0.8 degrees.
            if (glm::length(across) > 1e-6f) {
                EXPECT_GT(glm::dot(n, glm::normalize(across)), 0.9999f) << "triangle " << t / 3;
            }
        }
    }
}
