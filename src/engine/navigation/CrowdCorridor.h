#pragma once
// A crowd member's path corridor: Detour's, with its first and last polygons kept beside it.
// The frame asks every member for those two (which polygon it stands on, whether its path ends
// at its target), and Detour keeps the path in a block of its own elsewhere in memory; kept here,
// asking reads no path. Every change of the path goes through this class, which takes the two
// again after it.

#include <DetourPathCorridor.h>

namespace engine {

class CrowdCorridor {
  public:
    bool init(int maxPath) {
        const bool made = path_.init(maxPath);
        keepEnds();
        return made;
    }
    void reset(dtPolyRef ref, const float* position) {
        path_.reset(ref, position);
        keepEnds();
    }
    void setCorridor(const float* target, const dtPolyRef* polys, int count) {
        path_.setCorridor(target, polys, count);
        keepEnds();
    }
    bool movePosition(const float* position, dtNavMeshQuery* query, const dtQueryFilter* filter) {
        const bool moved = path_.movePosition(position, query, filter);
        keepEnds();
        return moved;
    }
    bool moveTargetPosition(const float* position, dtNavMeshQuery* query,
                            const dtQueryFilter* filter) {
        const bool moved = path_.moveTargetPosition(position, query, filter);
        keepEnds();
        return moved;
    }
    void optimizePathVisibility(const float* next, float range, dtNavMeshQuery* query,
                                const dtQueryFilter* filter) {
        path_.optimizePathVisibility(next, range, query, filter);
        keepEnds();
    }
    bool optimizePathTopology(dtNavMeshQuery* query, const dtQueryFilter* filter) {
        const bool optimized = path_.optimizePathTopology(query, filter);
        keepEnds();
        return optimized;
    }
    // (Reads the path; changes only the corners.)
    int findCorners(float* verts, unsigned char* flags, dtPolyRef* polys, int maxCorners,
                    dtNavMeshQuery* query, const dtQueryFilter* filter) {
        return path_.findCorners(verts, flags, polys, maxCorners, query, filter);
    }
    // Moves the position within the first polygon, where the path stays as it is (the caller
    // knows the point lies in that polygon).
    void setPositionInFirstPolygon(const float* position) {
        // Detour keeps the position where getPos answers; only it changes.
        float* kept = const_cast<float*>(path_.getPos());
        kept[0] = position[0];
        kept[1] = position[1];
        kept[2] = position[2];
    }

    const float* getPos() const { return path_.getPos(); }
    const float* getTarget() const { return path_.getTarget(); }
    int getPathCount() const { return path_.getPathCount(); }
    dtPolyRef getFirstPoly() const { return first_; }
    dtPolyRef getLastPoly() const { return last_; }

  private:
    void keepEnds() {
        first_ = path_.getFirstPoly();
        last_ = path_.getLastPoly();
    }

    dtPathCorridor path_;
    dtPolyRef first_ = 0, last_ = 0;
};

}  // namespace engine
