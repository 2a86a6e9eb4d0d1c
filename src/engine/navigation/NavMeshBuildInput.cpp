/*
 * Appends ground to the bake input as unshared triangles: a rectangle is split along its a-c
 * diagonal and stores six vertices, not four.
 */
#include "engine/navigation/NavMeshBuildInput.h"

namespace engine {

void NavMeshBuildInput::addGroundRectangle(float minX, float maxX, float minZ, float maxZ,
                                           float y) {
    const Vector3 a{minX, y, minZ}, b{maxX, y, minZ}, c{maxX, y, maxZ}, d{minX, y, maxZ};
    addGroundTriangle(a, b, c);
    addGroundTriangle(a, c, d);
}

void NavMeshBuildInput::addGroundTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    // Taken before the pushes so the indices follow what is already stored: after six vertices
    // they are 6, 7, 8.
    const auto first = static_cast<uint32_t>(groundVertices.size());
    groundVertices.push_back(a);
    groundVertices.push_back(b);
    groundVertices.push_back(c);
    groundTriangles.push_back(first);
    groundTriangles.push_back(first + 1);
    groundTriangles.push_back(first + 2);
}

}  // namespace engine
