/*
 * Goes through the triangles once, giving each a last corner that no other triangle ends on and
 * storing the face normal there. The taken flags run parallel to the output vertices and record
 * which already carry a normal.
 */
#include "frontend/gl/FlatFaces.h"

#include <array>
#include <glm/geometric.hpp>

namespace frontend {

FlatFaces layOutFlatFaces(const engine::MeshData& mesh) {
    FlatFaces out;
    out.vertices = mesh.vertices;
    out.normals.assign(mesh.vertices.size(), engine::Vector3{0.0f, 1.0f, 0.0f});
    out.indices.reserve(mesh.indices.size());
    std::vector<bool> taken(mesh.vertices.size(), false);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::array<uint32_t, 3> corners = {mesh.indices[t], mesh.indices[t + 1],
                                           mesh.indices[t + 2]};
        const engine::Vector3 across =
            glm::cross(mesh.vertices[corners[1]].position - mesh.vertices[corners[0]].position,
                       mesh.vertices[corners[2]].position - mesh.vertices[corners[0]].position);
        const float length = glm::length(across);
        const engine::Vector3 normal =
            length > 1e-12f ? across / length : engine::Vector3{0.0f, 1.0f, 0.0f};
        // Turning the corners round keeps the winding.
        int free = -1;
        // Tried from the last corner backwards, so a triangle whose last corner is free keeps its
        // order.
        for (int k = 2; k >= 0 && free < 0; --k) {
            if (!taken[corners[static_cast<size_t>(k)]]) free = k;
        }
        if (free < 0) {
            // The copy is marked as taken at once, and all three lists grow together to keep their
            // indices matched.
            out.vertices.push_back(mesh.vertices[corners[2]]);
            out.normals.push_back(normal);
            taken.push_back(true);
            corners[2] = static_cast<uint32_t>(out.vertices.size() - 1);
        } else {
            // Each turn moves the last corner to the front: with corner 0 free, (a, b, c) becomes
            // (c, a, b) and then (b, c, a).
            for (int turn = free; turn < 2; ++turn)
                corners = {corners[2], corners[0], corners[1]};
            taken[corners[2]] = true;
            out.normals[corners[2]] = normal;
        }
        out.indices.insert(out.indices.end(), corners.begin(), corners.end());
    }
    return out;
}

}  // namespace frontend
