#include "content/enemies/EnemyContent.h"

namespace {
// The walkable ground: the game area (x 52 to 112, z -32 to 32), the outer nests 20 and 18
// beyond its edges, and 12 more all round so that nests on the edge breed onto the mesh.
constexpr float GROUND_MIN_X = 20.0f;
constexpr float GROUND_MAX_X = 144.0f;
constexpr float GROUND_MIN_Z = -62.0f;
constexpr float GROUND_MAX_Z = 62.0f;
// Coarser than the default: the ground is flat and open, and the bake stays quick.
constexpr float CELL_SIZE = 0.5f;
constexpr float AGENT_RADIUS = 0.5f;  // the smallest enemies; larger ones keep their own room
}  // namespace

engine::NavMeshBuildInput playfieldNavigation() {
    engine::NavMeshBuildInput input;
    input.addGroundRectangle(GROUND_MIN_X, GROUND_MAX_X, GROUND_MIN_Z, GROUND_MAX_Z);
    input.cellSize = CELL_SIZE;
    input.agentRadius = AGENT_RADIUS;
    return input;
}
