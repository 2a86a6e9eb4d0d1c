#pragma once
// The crowd: path following, steering, separation, local avoidance, collisions between members
// and movement on the navigation mesh for every agent and standing obstacle of the world.
//
// Members are Detour crowd agent records (as CrowdAgent lays them out), and each frame follows
// Detour's crowd rules (path corridors, local wall boundaries, velocity sampling, four passes of
// collision resolution), with these differences, made for the packed crowds of this game:
//   - Neighbours come from a grid rebuilt each frame in which a member sits in one cell by its
//     centre and cells are half as wide as the longest neighbour range, so an agent looks at
//     the five by five cells around it (five runs of consecutive entries), its own row first,
//     and keeps the nearest members within its range (members as near in the order of the
//     grid); once it holds as many as it keeps, the rows beyond the farthest of them are left
//     out. (DetourCrowd's hashed grid lists each member in up to four cells, examines at most
//     32 of them around an agent and checks each against those already found; where hundreds
//     of agents press together around the player that search was most of a frame, and the
//     agents it missed could overlap.)
//   - An agent that asks for it (STEERS_IN_TURNS: the game's agents far from their
//     destination) looks for its neighbours, its corners and the way it wants to go every other
//     frame, in turns with the others, and keeps in between that way and those of its
//     neighbours still within its range. It moves, and is pushed, every frame.
//   - An avoiding agent samples its velocity every other frame, in turns with the others, and
//     keeps the last answer in between. The sampling is Detour's adaptive one, to the bit, by
//     VelocitySampler.
//   - An agent whose corridor is the target's own polygon steers straight at the target
//     without asking the mesh for corners or shortcuts (on open ground that is every agent).
//   - A move request is planned within the frame by a full search of the mesh; a path that
//     cannot reach the target ends at the nearest reachable point and is planned again each
//     second while the end stays short of it.
//   - An agent that stays within the first polygon of a one-polygon corridor moves there
//     without a search of the mesh, and takes a flat polygon's height without its detail
//     triangles: the same position Detour's moveAlongSurface and height query give it.
//   - The per-agent passes (neighbours, walls, corners, steering, velocity sampling, collision
//     passes, moves on the mesh) are shared among the threads of a WorkerPool. Each pass reads
//     what earlier passes wrote and writes only its own agent's results, so the crowd moves
//     exactly the same whatever the number of threads. Each pass waits for the slowest thread,
//     so there are as few as the reads allow: neighbours, walls, corners and steering in one;
//     velocity sampling, the move and the packing for collisions in the next; the collision
//     passes, the last of them also moving each walker on the mesh. Planning paths stays on
//     the caller's thread.
// The mesh under a crowd never changes (a new mesh gets a new crowd), so polygon references
// stay valid and are not checked again each frame.
//
// Cost: see CrowdSettings.h; linear in the members.

#include <DetourCrowd.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/HugePages.h"
#include "engine/navigation/CrowdCollisions.h"
#include "engine/navigation/CrowdCorridor.h"
#include "engine/navigation/CrowdNeighbours.h"
#include "engine/navigation/VelocitySampler.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class WorkerPool;

// A member of the crowd: Detour's crowd agent record on four cache lines, each line the fields
// some of the frame's passes read together, without what none of them reads: the walls near it
// (which the crowd keeps apart, by index: they are most of Detour's record, and most passes never
// read them), the collision passes' displacement (they keep their own), the polygons of the
// corners and the neighbours' distances.
//   - The first line: every pass (where the member is and goes).
//   - The second: its parameters and neighbours (every pass of a walker).
//   - The third: its corridor and the timing of its plans (the passes that plan and move it).
//   - The fourth: its corners and target (its steering).
struct alignas(64) CrowdAgent {
    unsigned char state;        // DT_CROWDAGENT_STATE_*
    unsigned char targetState;  // DT_CROWDAGENT_TARGET_*
    bool partial;               // the path ends short of the target
    bool targetReplan;
    int nneis;
    int ncorners;
    float desiredSpeed;
    float npos[3];  // position
    float vel[3];   // velocity
    float dvel[3];  // desired velocity, from the path
    float nvel[3];  // desired velocity after avoidance

    dtCrowdAgentParams params;
    int neis[DT_CROWDAGENT_MAX_NEIGHBOURS];  // the neighbours' indices, nearest first

    alignas(64) CrowdCorridor corridor;
    dtPolyRef targetRef;
    float targetReplanTime;
    float topologyOptTime;

    alignas(64) float cornerVerts[DT_CROWDAGENT_MAX_CORNERS * 3];
    unsigned char cornerFlags[DT_CROWDAGENT_MAX_CORNERS];
    float targetPos[3];  // target, or velocity for DT_CROWDAGENT_TARGET_VELOCITY
};
static_assert(sizeof(CrowdAgent) == 4 * 64, "a member's record is four cache lines");

class Crowd {
  public:
    static constexpr int AVOIDANCE_TYPES = DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS;
    static constexpr size_t CACHE_LINE = 64;
    // An update flag of the crowd's own, beside Detour's DT_CROWD_* ones: the member looks for
    // its neighbours and steers (its corners, its desired velocity) every other frame, in turns
    // with the others. In between it keeps its desired velocity, and those of its neighbours of
    // the frame before that are still members within its range (one that comes into range is
    // then seen a frame late). It moves and is pushed every frame.
    static constexpr unsigned char STEERS_IN_TURNS = 0x80;
    // Frames between two neighbour searches and steerings of a member that steers in turns.
    static constexpr uint32_t STEERING_INTERVAL = 2;

    Crowd() = default;
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Room for `capacity` members of radius up to `maxAgentRadius` (new members are placed on
    // the mesh within a few of these radii). The per-agent work of a frame is shared with the
    // pool's threads when one is given (the pool must outlive the crowd); every agent's result
    // is the same either way. False when out of memory.
    bool init(int capacity, float maxAgentRadius, const dtNavMesh* mesh,
              WorkerPool* pool = nullptr);

    // --- Members ---
    // Places a member at the nearest point of the mesh to `position`: walking when the mesh is
    // near, invalid otherwise. Returns its index, or -1 when every place is taken.
    int addAgent(const float* position, const dtCrowdAgentParams& params);
    void removeAgent(int index);
    const CrowdAgent* agent(int index) const { return &agents_[static_cast<size_t>(index)]; }
    CrowdAgent* editableAgent(int index) { return &agents_[static_cast<size_t>(index)]; }
    void updateAgentParameters(int index, const dtCrowdAgentParams& params);
    // Starts fetching a member's record into the cache, for a loop that reads it soon.
    void prefetch(int index) const {
        const auto* record = reinterpret_cast<const char*>(&agents_[static_cast<size_t>(index)]);
        for (size_t at = 0; at < sizeof(CrowdAgent); at += CACHE_LINE)
            __builtin_prefetch(record + at);
    }

    // Whether the member at `index` steers at the next update (always, for one that does not
    // steer in turns): what the steering reads, such as its parameters, need only be set then.
    bool steersAtNextUpdate(int index) const {
        const auto i = static_cast<size_t>(index);
        return !steersInTurns_[i] ||
               isTurn(frame_, static_cast<uint32_t>(index), STEERING_INTERVAL, steeredAt_[i]);
    }

    // Whether the member at `index`, doing a task every `interval` frames in turns with the
    // others, does it in `frame`; one that has not done it in the last `interval` frames does it
    // whatever its turn. `last` is the frame it last did.
    static bool isTurn(uint32_t frame, uint32_t index, uint32_t interval, uint32_t last) {
        return frame - last >= interval || (frame + index) % interval == 0;
    }

    // --- Movement requests, carried out at the next update ---
    // Walk to `position` on polygon `ref` (false for no polygon).
    bool requestMoveTarget(int index, dtPolyRef ref, const float* position);
    // Walk at a velocity, without a path.
    void requestMoveVelocity(int index, const float* velocity);

    // Where a member stands and moves on the ground, packed by index for the loops over
    // neighbours (a member's record is hundreds of bytes; neighbours lie anywhere in memory).
    struct Footprint {
        float x, z, radius;
        float velX, velZ;
    };
    // Copies every member's position, radius and velocity into footprints(); update() does so
    // itself before it steers. Call it before reading footprints after members moved.
    void takeFootprints();
    const Footprint& footprint(int index) const { return footprints_[static_cast<size_t>(index)]; }

    // Where a walking member stands and moves after the last update, by index, and whether a
    // member that does not walk (a standing obstacle, or one off the mesh) was among its
    // neighbours: for the loops after the update that would otherwise read every record again.
    struct Outcome {
        float x, y, z;
        float velX, velZ;
        bool besideStill;
    };
    const Outcome& outcome(int index) const { return outcomes_[static_cast<size_t>(index)]; }

    const dtQueryFilter& filter() const { return filter_; }
    const dtObstacleAvoidanceParams& avoidanceParams(int type) const;
    void setAvoidanceParams(int type, const dtObstacleAvoidanceParams& params);

    // One frame of `dt` seconds for every walking member.
    void update(float dt);

  private:
    // A member as this frame's grid and footprints take it.
    struct Member {
        float x, y, z;
        float height;
        float range;  // neighbour range; negative for members that do not look
        float radius;
        float velX, velZ;
    };
    static constexpr float NO_TIDYING = -1.0f;
    // Where the members stand, as the threads that read them find it: a box and the longest
    // neighbour range. (One per thread, each on lines of its own.)
    struct alignas(CACHE_LINE) Extent {
        float minX, minZ, maxX, maxZ;
        float longest;
    };

    using Spot = collisions::Spot;
    using Body = collisions::Body;

    // Calls each(k, thread) for k in [0, count), on the pool's threads when there is one.
    template <class Each>
    void share(size_t count, Each&& each);
    // each(agent, active position, thread) for every active member, or every walking one.
    template <class Each>
    void forEachActive(Each&& each);
    template <class Each>
    void forEachWalking(Each&& each);
    // This frame's active members and their extent; paths re-planned where asked, one
    // corridor tidied.
    void prepareMembers(float dt);
    void planPath(size_t index);
    // Counts a frame for a walker whose corridor is tidied now and then; answers how long it
    // waited, or NO_TIDYING for the others.
    static float waitForTidying(CrowdAgent& agent, float dt);
    // The neighbour grid over the members' extent.
    void buildGrid(const Extent& extent);
    int cellIndex(float x, float z) const;
    // The indices of the nearest members within the range of the member at `index` into
    // `neis`, nearest first, in place of the `count` its last search found; answers how many.
    int findNeighbours(int index, int* neis, int count) const;
    // Whether the walker at `index` looks for its neighbours and steers this frame, or keeps
    // its list and its way; taking the turn when it does.
    bool takesSteeringTurn(uint32_t index);
    // Of the walker's last neighbours, those still members and within its range, in their order;
    // answers how many.
    int keepNeighbours(uint32_t index, CrowdAgent& agent) const;
    void findCorners(CrowdAgent& agent, dtNavMeshQuery* query) const;
    void steer(CrowdAgent& agent) const;
    // How far each of a walker's neighbours pushes it away, by place in its list (none past
    // it), and whether it pushes (1 or 0).
    void separations(const CrowdAgent& agent, float* pushX, float* pushZ, float* pushing) const;
    // The velocity a walker at active position k takes, avoiding its neighbours and walls.
    void planVelocity(CrowdAgent& agent, size_t k);
    static void integrate(CrowdAgent& agent, float dt);
    void packBody(const CrowdAgent& agent, size_t position);
    // The collision passes; finish(active position, final spot, thread) ends the last one.
    template <class Finish>
    void resolveCollisions(Finish&& finish);
    void resetWalls(size_t index);
    void moveOnMesh(CrowdAgent& agent, dtNavMeshQuery* query) const;
    bool stepWithinFirstPolygon(CrowdAgent& agent, dtNavMeshQuery* query) const;
    void surveyPolygons();

    int capacity_ = 0;
    float maxAgentRadius_ = 0.0f;
    const dtNavMesh* mesh_ = nullptr;
    // What a move within a polygon needs of it: the height of a polygon whose outline and
    // detail all lie at one height (the open ground), NaN for the others; and a circle well
    // inside it (a point within it lies in the polygon without testing its outline), of
    // negative square radius when there is none.
    struct Surveyed {
        float flatHeight;
        float insideX, insideZ, insideSqr;
    };
    std::vector<std::vector<Surveyed>> polygons_;  // by tile and polygon
    hugepages::Array<CrowdAgent> agents_;
    hugepages::Array<dtLocalBoundary> boundaries_;  // by index: each member's walls near it
    // By index: where the member's walls were gathered (the centre of its boundary, infinitely
    // far for none), read every frame where the walls themselves are read rarely.
    struct WallsAt {
        float x, z;
    };
    static constexpr float NO_WALLS = std::numeric_limits<float>::max();  // the boundary's own
    std::vector<WallsAt> wallsAt_;
    std::vector<uint8_t> isActive_;  // by index: membership (the records' own flag is unused)
    size_t firstFree_ = 0;           // no free place below this index
    std::vector<int> active_;        // this frame's active members, in index order
    // By index, as the threads read them at the start of a frame: each member as the grid
    // takes it, how long its corridor waited for tidying (or NO_TIDYING), and whether a path
    // is to be planned before the frame goes on.
    std::vector<Member> members_;
    std::vector<float> waited_;
    std::vector<uint8_t> plan_;
    std::vector<Extent> extents_;      // by thread
    std::vector<uint32_t> avoidedAt_;  // by index: the frame of the last velocity sampling
    std::vector<uint32_t> steeredAt_;  // by index: the frame of the last steering turn
    // By index: the member's parameters include STEERS_IN_TURNS (asked of members the records of
    // which the caller may not read this frame).
    std::vector<uint8_t> steersInTurns_;
    uint32_t frame_ = 0;
    std::vector<Footprint> footprints_;  // by index
    std::vector<Outcome> outcomes_;      // by index
    std::vector<uint8_t> still_;         // by index: a member that does not walk, this frame
    std::vector<Spot> nextSpots_;        // the next collision pass's
    std::vector<Spot> spots_;   // by active position, for the collision passes, and one far away
    std::vector<Body> bodies_;  // the rest of each member for them
    // By active position: whether any of a walker's neighbours stands still (taken as the
    // bodies are packed, so that the last pass reads no neighbour list).
    std::vector<uint8_t> nearStill_;
    std::vector<int> packedOf_;                           // by index: the active position
    collisions::Mover mover_{collisions::moveFour, 4};    // the collision passes' routine
    neighbours::Search search_ = neighbours::searchFour;  // the neighbour search's
    WorkerPool* pool_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;                        // planning paths
    std::vector<dtNavMeshQuery*> queries_;                   // by thread: moving, corners, walls
    std::array<VelocitySampler, AVOIDANCE_TYPES> samplers_;  // by avoidance type
    // By index: each member as the velocity sampling of its neighbours avoids it (taken as the
    // frame's passes leave it, so that the sampling reads no neighbour's record).
    std::vector<AvoidedCircle> avoided_;
    dtQueryFilter filter_;
    std::vector<dtPolyRef> pathBuffer_;

    // The neighbour grid over the members' bounds: entries sorted by cell, row by row.
    float cellSize_ = 1.0f;
    float gridMinX_ = 0.0f, gridMinZ_ = 0.0f;
    int gridWidth_ = 1, gridHeight_ = 1;
    // The entries' screening fields, each in an array of its own.
    std::vector<float> screenX_, screenY_, screenZ_, screenHeight_;
    std::vector<int> screenIndex_;
    std::vector<int> entryOf_;       // by member index: its entry
    std::vector<int> cellStart_;     // cell c holds entries [cellStart_[c], cellStart_[c + 1])
    std::vector<int> cellOf_;        // by active position: the member's cell, while building
    neighbours::Grid searchGrid_{};  // the grid as the search reads it, until the next build
};

}  // namespace engine
