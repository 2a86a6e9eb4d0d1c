#pragma once
// Lays a mesh out for flat lighting worked out once per triangle: OpenGL takes a flat value
// from a triangle's last corner, so each triangle gets a last corner of its own (turning the
// corners round where one is still free, copying a corner where none is) that carries the
// triangle's face normal. Shared corners stay shared everywhere else.

#include <cstdint>
#include <vector>

#include "engine/render/RenderResources.h"

namespace frontend {

struct FlatFaces {
    std::vector<engine::MeshVertex> vertices;
    std::vector<engine::Vector3> normals;  // per vertex: the face normal of the triangle it ends
    std::vector<uint32_t> indices;
};

FlatFaces layOutFlatFaces(const engine::MeshData& mesh);

}  // namespace frontend
