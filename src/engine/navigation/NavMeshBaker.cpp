/*
 * Turns ground triangles and obstacle boxes into a Detour navigation mesh of a single tile.
 * bakeNavMesh() flattens both into one Soup, ground first, and sends it through Recast's stages:
 * height field, compact field, regions, contours, polygons and height detail, each built on
 * results before it. Detour then packs the polygons into the mesh, whose height bias is measured
 * last. A failed stage ends the bake at once with a reason and no mesh, and the intermediate
 * results are freed by their smart pointers.
 */
#include "engine/navigation/NavMeshBaker.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine {

// Detour allocates these through its own allocator, so they must go back through its free
// functions; a plain delete would not match.
void DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

namespace {

// Recast's intermediate results, freed with the library's functions.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

constexpr int VERTS_PER_POLY = 6;
constexpr float MAX_EDGE_LENGTH = 12.0f;          // world units; longer polygon edges are split
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;  // cells
// An area counted in cells, so its real size follows the cell size: with cells of 0.25 units these
// 64 cover 4 square units, and the 400 below cover 25.
constexpr int MIN_REGION_CELLS = 8 * 8;           // smaller islands are dropped
constexpr int MERGE_REGION_CELLS = 20 * 20;       // smaller regions merge into neighbours
// Scaled by the cell size in bakeNavMesh(), the next one by the cell height: cells 0.25 wide and
// 0.2 high give a sample distance of 1.5 units and an error of 0.2.
constexpr float DETAIL_SAMPLE_CELLS = 6.0f;
constexpr float DETAIL_MAX_ERROR_CELLS = 1.0f;

// The scene's triangles flattened for Recast, with one area per triangle: ground is walkable
// where its slope allows, obstacles never.
struct Soup {
    std::vector<float> vertices;  // x, y, z each
    std::vector<int> triangles;   // three indices each
    std::vector<unsigned char> areas;

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    // Counted by areas, so code that appends three indices must append one area too, or the arrays
    // fall out of step.
    int triangleCount() const { return static_cast<int>(areas.size()); }

    int addVertex(const Vector3& v) {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        return vertexCount() - 1;
    }
};

// Recast takes a triangle's normal as (b - a) x (c - a): walkable ground must have it point up.
void addGround(Soup& soup, const NavMeshBuildInput& input) {
    const size_t vertexCount = input.groundVertices.size();
    for (size_t i = 0; i + 2 < input.groundTriangles.size(); i += 3) {
        const uint32_t ia = input.groundTriangles[i], ib = input.groundTriangles[i + 1],
                       ic = input.groundTriangles[i + 2];
        // A triangle naming a vertex that does not exist is left out; the rest still count.
        if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        const Vector3& a = input.groundVertices[ia];
        Vector3 b = input.groundVertices[ib];
        Vector3 c = input.groundVertices[ic];
        // Exchanging two corners turns the normal over, so ground is accepted in either winding.
        // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 0, 1) the y is -1; with b and c swapped it is
        // +1.
        if (glm::cross(b - a, c - a).y < 0.0f) std::swap(b, c);
        soup.triangles.insert(soup.triangles.end(),
                              {soup.addVertex(a), soup.addVertex(b), soup.addVertex(c)});
        // Starts as not walkable: rcMarkWalkableTriangles() later raises the triangles within the
        // slope and leaves the others as they are.
        soup.areas.push_back(RC_NULL_AREA);
    }
}

void addBox(Soup& soup, const NavMeshBox& box) {
    const Quaternion turn = angleAxis(box.yRotation, VECTOR_UP);
    const Vector3 half = glm::abs(box.size) * 0.5f;
    const int first = soup.vertexCount();
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the corner number choose the sides: 1 for +x, 2 for +y, 4 for +z, so corner
        // 5 is (+x, -y, +z). FACES relies on this numbering.
        const Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                            corner & 4 ? half.z : -half.z};
        soup.addVertex(box.center + turn * local);
    }
    // Two triangles for each face; areas are null, so their winding does not matter.
    static constexpr std::array<int, 36> FACES = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5,
                                                  0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6,
                                                  0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    for (const int f : FACES)
        soup.triangles.push_back(first + f);
    for (int t = 0; t < 12; ++t)
        soup.areas.push_back(RC_NULL_AREA);
}

// The mesh surface's height above the ground at the centre of the first ground triangles that
// the mesh covers.
float measureHeightBias(const dtNavMesh& mesh, const NavMeshBuildInput& input) {
    dtNavMeshQuery query;
    // A query that cannot start gives a bias of 0, not a failed bake. The small node pool is
    // enough because no path is searched.
    if (dtStatusFailed(query.init(&mesh, 64))) return 0.0f;
    const dtQueryFilter filter;
    // Narrow across and tall, to find mesh almost straight above or below the centre.
    const float halfExtents[3] = {0.1f, 2.0f, 0.1f};
    for (size_t i = 0; i + 2 < input.groundTriangles.size(); i += 3) {
        const Vector3 centre = (input.groundVertices[input.groundTriangles[i]] +
                                input.groundVertices[input.groundTriangles[i + 1]] +
                                input.groundVertices[input.groundTriangles[i + 2]]) /
                               3.0f;
        dtPolyRef ref = 0;
        float nearest[3];
        bool over = false;
        query.findNearestPoly(&centre.x, halfExtents, &filter, &ref, nearest, &over);
        // `over` means the centre lies inside the polygon seen from above, so nearest[1] is the
        // surface height at that very spot and not at a point to the side. Mesh at 0.2 over ground
        // at 0 gives 0.2.
        if (ref != 0 && over) return nearest[1] - centre.y;
    }
    return 0.0f;
}

}  // namespace

BakedNavMesh bakeNavMesh(const NavMeshBuildInput& input) {
    BakedNavMesh baked;
    // Moves `baked` out, so a call has to be the last use of it, as in `return fail(...)`.
    const auto fail = [&baked](const char* why) {
        baked.error = why;
        return std::move(baked);
    };
    if (input.cellSize <= 0.0f || input.cellHeight <= 0.0f || input.agentHeight <= 0.0f) {
        return fail("cell sizes and agent height must be positive");
    }

    Soup soup;
    addGround(soup, input);
    // Taken before the boxes are added: only this many leading triangles are offered for marking,
    // so boxes keep their null areas however flat their tops are.
    const int groundTriangles = soup.triangleCount();
    if (groundTriangles == 0) return fail("no ground triangles");
    for (const NavMeshBox& box : input.obstacles)
        addBox(soup, box);
    rcContext context(false);
    rcMarkWalkableTriangles(&context, input.maxSlopeDegrees, soup.vertices.data(),
                            soup.vertexCount(), soup.triangles.data(), groundTriangles,
                            soup.areas.data());

    rcConfig config{};
    config.cs = input.cellSize;
    config.ch = input.cellHeight;
    config.walkableSlopeAngle = input.maxSlopeDegrees;
    // Height and radius round up and climb rounds down, so the agent is never taken for smaller or
    // nimbler than it is. With cells of 0.25 both ways, a height of 1.9 becomes 8 cells, a climb
    // of 0.4 becomes 1 and a radius of 0.6 becomes 3.
    config.walkableHeight = static_cast<int>(std::ceil(input.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(input.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(input.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(MAX_EDGE_LENGTH / config.cs);
    config.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    config.minRegionArea = MIN_REGION_CELLS;
    config.mergeRegionArea = MERGE_REGION_CELLS;
    config.maxVertsPerPoly = VERTS_PER_POLY;
    config.detailSampleDist = config.cs * DETAIL_SAMPLE_CELLS;
    config.detailSampleMaxError = config.ch * DETAIL_MAX_ERROR_CELLS;
    rcCalcBounds(soup.vertices.data(), soup.vertexCount(), config.bmin, config.bmax);
    // Room below and above the geometry; a flat scene would otherwise have bounds of no height.
    config.bmin[1] -= config.ch;
    config.bmax[1] += input.agentHeight;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        return fail("out of memory for the height field");
    }
    // All triangles go in here, boxes included. Where spans merge with tops within the climb of
    // each other, the walkable area wins.
    if (!rcRasterizeTriangles(&context, soup.vertices.data(), soup.vertexCount(),
                              soup.triangles.data(), soup.areas.data(), soup.triangleCount(),
                              *solid, config.walkableClimb)) {
        return fail("rasterisation failed");
    }
    // Must come before the ledge filter, whose rejected spans it could make walkable again. It
    // also makes a box top walkable when that lies within the climb above walkable ground.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        return fail("compact height field failed");
    }
    solid.reset();
    // The order matters: erosion draws the walkable area in by the agent's radius, so that its
    // centre may stand anywhere on the mesh, and the regions are grown from the distance field of
    // what is left.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
        !rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
        return fail("regions failed");
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        return fail("contours failed");
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) {
        return fail("polygons failed");
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Samples heights from the compact field, which therefore has to live until here.
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail)) {
        return fail("height detail failed");
    }
    // Recast can succeed with no polygons at all, so this is checked separately.
    if (polys->npolys == 0) return fail("nothing is walkable");
    for (int i = 0; i < polys->npolys; ++i) {
        // Detour's default filter refuses polygons without flags, so this has to be set before the
        // data is packed.
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? NAV_POLY_WALKABLE : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in config.
    params.walkableHeight = input.agentHeight;
    params.walkableRadius = input.agentRadius;
    params.walkableClimb = input.agentMaxClimb;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return fail("too many vertices for one tile");
    }
    DetourNavMeshPtr mesh(dtAllocNavMesh());
    // DT_TILE_FREE_DATA hands `data` to the mesh only when init succeeds; until then it belongs to
    // this function, hence the dtFree() on failure.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("navigation mesh init failed");
    }
    baked.polygonCount = polys->npolys;
    // Has to precede the move below, which empties `mesh`.
    baked.heightBias = measureHeightBias(*mesh, input);
    baked.mesh = std::move(mesh);
    return baked;
}

}  // namespace engine
