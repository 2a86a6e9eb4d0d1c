#pragma once
// What a scene gives to build its walkable mesh: the ground as triangles (or rectangles) and
// solid boxes standing on it, plus the size of the agents the mesh is made for.

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A solid box agents walk around; its top is never walkable.
struct NavMeshBox {
    Vector3 center{0.0f};    // world position of the box's centre
    Vector3 size{1.0f};      // full extents along the box's own x, y and z axes, world units
    float yRotation = 0.0f;  // degrees about the vertical axis, from +z toward +x
};

struct NavMeshBuildInput {
    // --- Geometry ---
    std::vector<Vector3> groundVertices;    // world positions
    std::vector<uint32_t> groundTriangles;  // three indices into groundVertices a triangle
    std::vector<NavMeshBox> obstacles;      // solid boxes standing on the ground

    // Adds a flat rectangle of ground at height y (two triangles).
    void addGroundRectangle(float minX, float maxX, float minZ, float maxZ, float y = 0.0f);
    // Adds one ground triangle; either winding is fine, ground always faces up.
    void addGroundTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    void addObstacle(const Vector3& center, const Vector3& size, float yRotation = 0.0f) {
        obstacles.push_back({center, size, yRotation});
    }

    // --- The agents the mesh is made for ---
    float agentRadius = 0.5f;       // world units kept clear of walls and obstacles
    float agentHeight = 2.0f;       // world units of headroom an agent needs
    float agentMaxClimb = 0.4f;     // highest step an agent walks up, world units
    float maxSlopeDegrees = 45.0f;  // steepest walkable ground

    // --- Resolution (cost of the build grows with the area over cellSize squared) ---
    float cellSize = 0.3f;    // world units of one grid cell on the ground plane
    float cellHeight = 0.2f;  // world units of one grid cell vertically
};

}  // namespace engine
