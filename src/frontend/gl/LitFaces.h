#pragma once
// Small meshes placed and lit on the CPU: each triangle gets three corners of its own coloured
// by the light on its face, as the lit shaders work it out on the GPU, so that hundreds of tiny
// parts go out as one unlit batch.

#include <utility>
#include <vector>

#include "engine/render/RenderResources.h"

namespace frontend {

// The scene's one directional light, its sky-to-ground ambient and the outline's rim.
struct SceneLight {
    engine::Vector3 toLight{0.0f, 1.0f, 0.0f};  // unit
    engine::Vector3 color{1.0f};
    engine::Vector3 sky{0.0f};
    engine::Vector3 groundAmbient{0.0f};
    // Faces turned from the eye by 1 - cos(angle) between rimFrom and rimTo take the rim:
    // its colour added, darkened by its alpha.
    engine::Vector4 rim{0.0f};
    float rimFrom = 0.45f, rimTo = 0.85f;

    // On a face of unit normal `n` turned toward the eye (`toEye`, unit): what multiplies the
    // face's colour, then what adds to it.
    std::pair<engine::Vector3, engine::Vector3> onFace(const engine::Vector3& n,
                                                       const engine::Vector3& toEye) const;
};

inline constexpr size_t LIT_FACES_MAX_VERTICES = 12;

// Appends the triangles of `mesh` (at most LIT_FACES_MAX_VERTICES corners) placed by `model`,
// coloured by `tint` (clamped to 0..1) and the light, seen from `eye`. Triangles without area,
// and unless `doubleSided` those facing away from the eye, are left out: they would draw
// nothing and cost the vertex stage all the same.
void appendLitFaces(const engine::MeshData& mesh, const engine::Matrix4& model,
                    const engine::Vector4& tint, bool doubleSided, const engine::Vector3& eye,
                    const SceneLight& light, std::vector<engine::MeshVertex>& out);

}  // namespace frontend
