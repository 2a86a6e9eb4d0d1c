#pragma once
// Bakes a scene's ground and obstacles into a one-tile Detour navigation mesh with Recast, and
// owns the Detour objects the navigation system keeps (mesh, query).

#include <memory>
#include <string>

#include "engine/navigation/NavMeshBuildInput.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// Frees Detour objects with the library's own functions.
struct DetourDeleter {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
};
using DetourNavMeshPtr = std::unique_ptr<dtNavMesh, DetourDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourDeleter>;

// Every walkable polygon carries this flag: Detour's default filter skips polygons without one.
inline constexpr unsigned short NAV_POLY_WALKABLE = 1;

struct BakedNavMesh {
    DetourNavMeshPtr mesh;  // null when the build failed
    int polygonCount = 0;
    // How far the mesh's surface lies above the ground it was built from, world units. Recast
    // rounds heights up to its vertical cells; agents subtract this to stand on the ground.
    float heightBias = 0.0f;
    std::string error;  // why the build failed, empty on success
};

// Runs the Recast pipeline (rasterise, filter, erode by the agent radius, regions, contours,
// polygons, height detail) on one tile covering the whole input. Costs about 0.1 s for a
// 124 x 124 ground at the default resolution.
BakedNavMesh bakeNavMesh(const NavMeshBuildInput& input);

}  // namespace engine
