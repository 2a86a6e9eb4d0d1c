#include "engine/navigation/Crowd.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/WorkerPool.h"

namespace engine {

namespace {

constexpr int MAX_PATH = 256;           // polygons in a corridor
constexpr int QUERY_NODES = 2048;       // search nodes for planning
constexpr int THREAD_QUERY_NODES = 64;  // moving along the mesh needs none of them
static_assert(VelocitySampler::MAX_CIRCLES >= DT_CROWDAGENT_MAX_NEIGHBOURS);
// Placement on the mesh: half extents in agent radii (across, up, across).
constexpr float PLACEMENT_RADII[3] = {2.0f, 1.5f, 2.0f};
// A corridor whose end falls short of the target is planned again after this, seconds,
constexpr float REPLAN_DELAY = 1.0f;
// when it is shorter than this many polygons.
constexpr int REPLAN_LOOKAHEAD = 10;
// Each frame the one agent longest without it has its corridor's topology optimised, once
// this long since its last, seconds.
constexpr float TOPOLOGY_INTERVAL = 0.5f;
// Corners nearer than this to the agent are passed, units (the corridor's own rule).
constexpr float MIN_CORNER_DISTANCE = 0.01f;
// Frames between two velocity samplings of an avoiding agent: sampling is most of an avoiding
// agent's cost, and its answer changes little from one frame to the next.
constexpr uint32_t AVOIDANCE_INTERVAL = 2;
constexpr int COLLISION_PASSES = 4;
constexpr float FAR_AWAY = 1e18f;      // units: a spot no member reaches (its square still finite)
constexpr float MIN_CELL_SIZE = 0.1f;  // units
// The neighbour grid covers the members' bounds with at most this many cells a member (plus a
// few), widening its cells when the members are spread far apart.
constexpr size_t MAX_CELLS_PER_MEMBER = 4;
constexpr size_t MIN_CELLS = 64;
constexpr float CELL_WIDTH_IN_RANGES = 0.5f;  // of the longest neighbour range
constexpr size_t RECORD_PREFETCH_AHEAD = 4;   // members
constexpr float INSIDE_MARGIN = 0.01f;        // units, between a polygon's outline and the
                                              // circle known to lie inside it

bool hasPath(const CrowdAgent& a) {
    return a.targetState != DT_CROWDAGENT_TARGET_NONE &&
           a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Crowd::isTurn, taking the turn: `last` becomes `frame` when it does.
bool takesTurn(uint32_t frame, uint32_t index, uint32_t interval, uint32_t& last) {
    if (!Crowd::isTurn(frame, index, interval, last)) return false;
    last = frame;
    return true;
}

// Toward the next corner, leaning toward the one after it so that corners are cut smoothly.
void smoothSteerDirection(const CrowdAgent& a, float* dir) {
    if (a.ncorners == 0) {
        dtVset(dir, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float* p0 = &a.cornerVerts[0];
    const float* p1 = &a.cornerVerts[std::min(1, a.ncorners - 1) * 3];
    float dir0[3], dir1[3];
    dtVsub(dir0, p0, a.npos);
    dtVsub(dir1, p1, a.npos);
    dir0[1] = dir1[1] = 0.0f;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0.0f;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void straightSteerDirection(const CrowdAgent& a, float* dir) {
    if (a.ncorners == 0) {
        dtVset(dir, 0.0f, 0.0f, 0.0f);
        return;
    }
    dtVsub(dir, &a.cornerVerts[0], a.npos);
    dir[1] = 0.0f;
    dtVnormalize(dir);
}

// Distance to the path's end when it lies within `range`, else `range`.
float distanceToGoal(const CrowdAgent& a, float range) {
    if (a.ncorners == 0) return range;
    if ((a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) return range;
    return std::min(dtVdist2D(a.npos, &a.cornerVerts[(a.ncorners - 1) * 3]), range);
}

}  // namespace

template <class Each>
void Crowd::share(size_t count, Each&& each) {
    // One call through the pool per chunk; the loop over its items is inlined.
    const auto chunk = [&each](size_t begin, size_t end, int thread) {
        for (size_t k = begin; k < end; ++k)
            each(k, thread);
    };
    if (pool_ != nullptr) {
        pool_->run(count, chunk);
    } else {
        chunk(0, count, 0);
    }
}

template <class Each>
void Crowd::forEachActive(Each&& each) {
    share(active_.size(), [this, &each](size_t k, int thread) {
        // The records are large: the one a few members on is fetched while this one is done.
        if (k + RECORD_PREFETCH_AHEAD < active_.size())
            prefetch(active_[k + RECORD_PREFETCH_AHEAD]);
        each(agents_[static_cast<size_t>(active_[k])], k, thread);
    });
}

template <class Each>
void Crowd::forEachWalking(Each&& each) {
    forEachActive([&each](CrowdAgent& a, size_t k, int thread) {
        if (a.state == DT_CROWDAGENT_STATE_WALKING) each(a, k, thread);
    });
}

Crowd::~Crowd() {
    for (dtNavMeshQuery* q : queries_)
        dtFreeNavMeshQuery(q);
    dtFreeNavMeshQuery(query_);
}

bool Crowd::init(int capacity, float maxAgentRadius, const dtNavMesh* mesh, WorkerPool* pool) {
    capacity_ = capacity;
    maxAgentRadius_ = maxAgentRadius;
    pool_ = pool;
    mesh_ = mesh;
    surveyPolygons();
    query_ = dtAllocNavMeshQuery();
    if (query_ == nullptr || dtStatusFailed(query_->init(mesh, QUERY_NODES))) return false;
    // Each thread moves agents with its own queries (they keep scratch state); only the
    // planning of paths uses query_.
    const int threads = pool_ != nullptr ? pool_->threads() : 1;
    for (int t = 0; t < threads; ++t) {
        queries_.push_back(dtAllocNavMeshQuery());
        if (queries_.back() == nullptr ||
            dtStatusFailed(queries_.back()->init(mesh, THREAD_QUERY_NODES))) {
            return false;
        }
    }
    samplers_.fill(VelocitySampler(VelocitySampler::detourDefaults()));
    mover_ = collisions::widestMover();
    search_ = neighbours::widestSearch(static_cast<size_t>(capacity));

    if (!agents_.assign(static_cast<size_t>(capacity))) return false;
    if (!boundaries_.assign(static_cast<size_t>(capacity))) return false;
    for (int i = 0; i < capacity; ++i) {
        if (!agents_[static_cast<size_t>(i)].corridor.init(MAX_PATH)) return false;
    }
    isActive_.assign(static_cast<size_t>(capacity), 0);
    wallsAt_.assign(static_cast<size_t>(capacity), WallsAt{NO_WALLS, NO_WALLS});
    steersInTurns_.assign(static_cast<size_t>(capacity), 0);
    avoidedAt_.assign(static_cast<size_t>(capacity), 0);
    steeredAt_.assign(static_cast<size_t>(capacity), 0);
    footprints_.assign(static_cast<size_t>(capacity), Footprint{});
    outcomes_.assign(static_cast<size_t>(capacity), Outcome{});
    still_.assign(static_cast<size_t>(capacity), 0);
    avoided_.assign(static_cast<size_t>(capacity), AvoidedCircle{});
    packedOf_.assign(static_cast<size_t>(capacity), 0);
    active_.reserve(static_cast<size_t>(capacity));
    pathBuffer_.resize(MAX_PATH);
    return true;
}

// --- Members ---

int Crowd::addAgent(const float* position, const dtCrowdAgentParams& params) {
    // The lowest free place: every place below firstFree_ is taken.
    const auto free = std::find(isActive_.begin() + firstFree_, isActive_.end(), 0);
    firstFree_ = static_cast<size_t>(free - isActive_.begin());
    if (free == isActive_.end()) return -1;
    const int index = static_cast<int>(free - isActive_.begin());
    CrowdAgent& a = agents_[static_cast<size_t>(index)];
    a.params = params;
    steersInTurns_[static_cast<size_t>(index)] = (params.updateFlags & STEERS_IN_TURNS) != 0;

    const float extents[3] = {maxAgentRadius_ * PLACEMENT_RADII[0],
                              maxAgentRadius_ * PLACEMENT_RADII[1],
                              maxAgentRadius_ * PLACEMENT_RADII[2]};
    float nearest[3];
    dtVcopy(nearest, position);
    dtPolyRef ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(position, extents, &filter_, &ref, nearest))) {
        dtVcopy(nearest, position);
        ref = 0;
    }
    a.corridor.reset(ref, nearest);
    resetWalls(static_cast<size_t>(index));
    a.partial = false;
    a.topologyOptTime = 0.0f;
    a.targetReplanTime = 0.0f;
    a.nneis = 0;
    a.ncorners = 0;
    dtVset(a.dvel, 0.0f, 0.0f, 0.0f);
    dtVset(a.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(a.vel, 0.0f, 0.0f, 0.0f);
    dtVcopy(a.npos, nearest);
    a.desiredSpeed = 0.0f;
    a.state = ref != 0 ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    a.targetState = DT_CROWDAGENT_TARGET_NONE;
    a.targetRef = 0;
    a.targetReplan = false;
    *free = 1;
    avoidedAt_[static_cast<size_t>(index)] = frame_ - AVOIDANCE_INTERVAL;
    steeredAt_[static_cast<size_t>(index)] = frame_ - STEERING_INTERVAL;
    return index;
}

void Crowd::removeAgent(int index) {
    if (index < 0 || index >= capacity_) return;
    isActive_[static_cast<size_t>(index)] = 0;
    firstFree_ = std::min(firstFree_, static_cast<size_t>(index));
}

void Crowd::updateAgentParameters(int index, const dtCrowdAgentParams& params) {
    if (index < 0 || index >= capacity_) return;
    agents_[static_cast<size_t>(index)].params = params;
    steersInTurns_[static_cast<size_t>(index)] = (params.updateFlags & STEERS_IN_TURNS) != 0;
}

void Crowd::resetWalls(size_t index) {
    boundaries_[index].reset();
    wallsAt_[index] = {NO_WALLS, NO_WALLS};
}

bool Crowd::requestMoveTarget(int index, dtPolyRef ref, const float* position) {
    if (index < 0 || index >= capacity_ || ref == 0) return false;
    CrowdAgent& a = agents_[static_cast<size_t>(index)];
    a.targetRef = ref;
    dtVcopy(a.targetPos, position);
    a.targetReplan = false;
    a.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    return true;
}

void Crowd::requestMoveVelocity(int index, const float* velocity) {
    if (index < 0 || index >= capacity_) return;
    CrowdAgent& a = agents_[static_cast<size_t>(index)];
    a.targetRef = 0;
    dtVcopy(a.targetPos, velocity);
    a.targetReplan = false;
    a.targetState = DT_CROWDAGENT_TARGET_VELOCITY;
}

const dtObstacleAvoidanceParams& Crowd::avoidanceParams(int type) const {
    return samplers_[static_cast<size_t>(std::clamp(type, 0, AVOIDANCE_TYPES - 1))].params();
}

void Crowd::setAvoidanceParams(int type, const dtObstacleAvoidanceParams& params) {
    if (type >= 0 && type < AVOIDANCE_TYPES) {
        samplers_[static_cast<size_t>(type)] = VelocitySampler(params);
    }
}

// --- Frame ---

template <class Finish>
void Crowd::resolveCollisions(Finish&& finish) {
    static_assert(sizeof(Spot) == 3 * sizeof(float));
    const size_t count = active_.size();
    if (count == 0) return;
    const size_t lanes = mover_.lanes;
    for (int pass = 0; pass < COLLISION_PASSES; ++pass) {
        // Every displacement of a pass from the positions before it, into the next positions:
        // a group of members at a time, one a lane.
        const collisions::Pass p{spots_.data(), bodies_.data(), active_.data(), count};
        share((count + lanes - 1) / lanes, [&](size_t group, int thread) {
            alignas(32) float nextX[collisions::WIDEST], nextZ[collisions::WIDEST],
                radius[collisions::WIDEST];
            const size_t first = group * lanes;
            mover_.move(p, first, nextX, nextZ, radius);
            const size_t members = std::min(lanes, count - first);
            if (pass + 1 < COLLISION_PASSES) {
                Spot* next = &nextSpots_[first];
                for (size_t i = 0; i < members; ++i)
                    next[i] = {nextX[i], nextZ[i], radius[i]};
            } else {
                for (size_t i = 0; i < members; ++i)
                    finish(first + i, {nextX[i], nextZ[i], radius[i]}, thread);
            }
        });
        spots_.swap(nextSpots_);
    }
}

void Crowd::update(float dt) {
    prepareMembers(dt);
    // Each pass below waits for the one before; within a pass an agent reads only what the
    // passes before wrote, and writes only its own state. (Every pass is a wait for the
    // slowest thread: work that needs nothing new from the other agents joins the pass before.)
    forEachWalking([this](CrowdAgent& a, size_t k, int thread) {
        dtNavMeshQuery* query = queries_[static_cast<size_t>(thread)];
        const auto index = static_cast<uint32_t>(active_[k]);
        // The walls near the agent, gathered again once it has moved a quarter of its range.
        // (Where they were gathered is kept apart from them: most frames that is all it needs.)
        const float range = a.params.collisionQueryRange;
        WallsAt& at = wallsAt_[index];
        const float dx = at.x - a.npos[0], dz = at.z - a.npos[2];
        if (dx * dx + dz * dz > dtSqr(range * 0.25f)) {
            dtLocalBoundary& walls = boundaries_[index];
            walls.update(a.corridor.getFirstPoly(), a.npos, range, query, &filter_);
            at = {walls.getCenter()[0], walls.getCenter()[2]};
        }
        if (takesSteeringTurn(index)) {
            a.nneis = findNeighbours(active_[k], a.neis, a.nneis);
            findCorners(a, query);
            steer(a);
        } else {
            // Between its turns the agent keeps the way it wanted, and only such neighbours as
            // the collision passes may still meet.
            a.nneis = keepNeighbours(index, a);
        }
        // The agent as its neighbours' velocity sampling avoids it, while its record is at hand.
        avoided_[index] = {a.npos[0], a.npos[1], a.npos[2], a.params.radius,
                           a.vel[0],  a.vel[2],  a.dvel[0], a.dvel[2]};
    });
    // The collision passes read only positions, radii and neighbours: packed together by
    // active position as each agent moves.
    const size_t count = active_.size();
    // (The place past the members is a spot far from all, for the neighbours a member lacks;
    // one more leaves room to read a spot with the float after it.)
    spots_.resize(count + 2);
    nextSpots_.resize(count + 2);
    spots_[count] = nextSpots_[count] = {FAR_AWAY, FAR_AWAY, 0.0f};
    bodies_.resize(count);
    nearStill_.resize(count);
    for (size_t k = 0; k < count; ++k)
        packedOf_[static_cast<size_t>(active_[k])] = static_cast<int>(k);
    ++frame_;
    forEachActive([this, dt](CrowdAgent& a, size_t k, int) {
        if (a.state == DT_CROWDAGENT_STATE_WALKING) {
            planVelocity(a, k);
            integrate(a, dt);
        }
        packBody(a, k);
    });
    // The last collision pass moves each walker on the mesh as soon as its place is known.
    resolveCollisions([this](size_t k, const Spot& spot, int thread) {
        if (k + RECORD_PREFETCH_AHEAD < active_.size())
            prefetch(active_[k + RECORD_PREFETCH_AHEAD]);
        CrowdAgent& a = agents_[static_cast<size_t>(active_[k])];
        if (a.state != DT_CROWDAGENT_STATE_WALKING) return;
        a.npos[0] = spot.x;
        a.npos[2] = spot.z;
        moveOnMesh(a, queries_[static_cast<size_t>(thread)]);
        outcomes_[static_cast<size_t>(active_[k])] = {a.npos[0], a.npos[1], a.npos[2],
                                                      a.vel[0],  a.vel[2],  nearStill_[k] != 0};
    });
}

void Crowd::takeFootprints() {
    share(isActive_.size(), [this](size_t i, int) {
        if (!isActive_[i]) return;
        const CrowdAgent& a = agents_[i];
        footprints_[i] = {a.npos[0], a.npos[2], a.params.radius, a.vel[0], a.vel[2]};
    });
}

void Crowd::prepareMembers(float dt) {
    // The members' records are large: each is read once a frame, on every thread. Paths are
    // planned after, in turn, with the one planning query.
    const size_t places = isActive_.size();
    members_.resize(places);
    waited_.resize(places);
    plan_.resize(places);
    constexpr float NONE = std::numeric_limits<float>::infinity();
    extents_.assign(pool_ != nullptr ? static_cast<size_t>(pool_->threads()) : 1,
                    {NONE, NONE, -NONE, -NONE, MIN_CELL_SIZE});
    share(places, [this, dt](size_t i, int thread) {
        if (!isActive_[i]) return;
        CrowdAgent& a = agents_[i];
        const bool walking = a.state == DT_CROWDAGENT_STATE_WALKING;
        still_[i] = walking ? 0 : 1;
        // (Planning below moves no one.) Only walking members look for neighbours.
        const Member& m = members_[i] = {a.npos[0],
                                         a.npos[1],
                                         a.npos[2],
                                         a.params.height,
                                         walking ? a.params.collisionQueryRange : -1.0f,
                                         a.params.radius,
                                         a.vel[0],
                                         a.vel[2]};
        footprints_[i] = {m.x, m.z, m.radius, m.velX, m.velZ};
        Extent& e = extents_[static_cast<size_t>(thread)];
        e = {std::min(e.minX, m.x), std::min(e.minZ, m.z), std::max(e.maxX, m.x),
             std::max(e.maxZ, m.z), std::max(e.longest, m.range)};
        plan_[i] = 0;
        waited_[i] = NO_TIDYING;
        // (Walkers are taken once they steer.)
        if (!walking) {
            avoided_[i] = {a.npos[0], a.npos[1], a.npos[2], a.params.radius,
                           a.vel[0],  a.vel[2],  a.dvel[0], a.dvel[2]};
        }
        if (a.state == DT_CROWDAGENT_STATE_INVALID) return;
        if (walking) {
            a.targetReplanTime += dt;
            // A corridor that ends short of the target, near its end: try again to reach it.
            if (a.targetState == DT_CROWDAGENT_TARGET_VALID && a.targetReplanTime > REPLAN_DELAY &&
                a.corridor.getPathCount() < REPLAN_LOOKAHEAD &&
                a.corridor.getLastPoly() != a.targetRef) {
                a.targetReplan = true;
                a.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
            }
        }
        if (a.targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            plan_[i] = 1;  // its corridor is looked at once it has one
            return;
        }
        waited_[i] = waitForTidying(a, dt);
    });
    active_.clear();
    CrowdAgent* longest = nullptr;  // the walker whose corridor waited longest for tidying
    float longestWait = 0.0f;
    for (size_t i = 0; i < places; ++i) {
        if (!isActive_[i]) continue;
        active_.push_back(static_cast<int>(i));
        float waited = waited_[i];
        if (plan_[i]) {
            planPath(i);
            waited = waitForTidying(agents_[i], dt);
        }
        if (waited >= TOPOLOGY_INTERVAL && (longest == nullptr || waited > longestWait)) {
            longest = &agents_[i];
            longestWait = waited;
        }
    }
    if (longest != nullptr) {
        longest->corridor.optimizePathTopology(query_, &filter_);
        longest->topologyOptTime = 0.0f;
    }
    // (The extremes are the same whichever thread saw which member.)
    Extent all = extents_[0];
    for (const Extent& e : extents_) {
        all = {std::min(all.minX, e.minX), std::min(all.minZ, e.minZ), std::max(all.maxX, e.maxX),
               std::max(all.maxZ, e.maxZ), std::max(all.longest, e.longest)};
    }
    buildGrid(all);
}

float Crowd::waitForTidying(CrowdAgent& a, float dt) {
    if (a.state != DT_CROWDAGENT_STATE_WALKING || !hasPath(a) ||
        (a.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) {
        return NO_TIDYING;
    }
    a.topologyOptTime += dt;
    return a.topologyOptTime;
}

void Crowd::planPath(size_t index) {
    CrowdAgent& a = agents_[index];
    dtPolyRef* path = pathBuffer_.data();
    int count = 0;
    float end[3];
    const dtStatus status = query_->findPath(a.corridor.getFirstPoly(), a.targetRef, a.npos,
                                             a.targetPos, &filter_, path, &count, MAX_PATH);
    if (dtStatusFailed(status) || count == 0) {
        count = 0;
    } else if (path[count - 1] != a.targetRef) {
        // The target is out of reach: head for the nearest point of the last polygon.
        if (dtStatusFailed(
                query_->closestPointOnPoly(path[count - 1], a.targetPos, end, nullptr))) {
            count = 0;
        }
    } else {
        dtVcopy(end, a.targetPos);
    }
    if (count == 0) {
        // No way found: stay where the agent is.
        dtVcopy(end, a.npos);
        path[0] = a.corridor.getFirstPoly();
        count = 1;
    }
    a.corridor.setCorridor(end, path, count);
    resetWalls(index);
    a.partial = path[count - 1] != a.targetRef;
    a.targetState = DT_CROWDAGENT_TARGET_VALID;
    a.targetReplan = false;
    a.targetReplanTime = 0.0f;
}

void Crowd::buildGrid(const Extent& extent) {
    // Cells half as wide as the longest neighbour range, so that a range reaches two cells on
    // at most (a square of 5 x 5 cells holds fewer members outside the range than one of 3 x 3
    // cells of the full width); wider when the members are so spread out that the cells would
    // outnumber them.
    const size_t count = active_.size();
    const float longest = extent.longest;
    // (With no member the box is empty: the grid is then one cell at the origin.)
    const float minX = count > 0 ? extent.minX : 0.0f, maxX = count > 0 ? extent.maxX : 0.0f;
    const float minZ = count > 0 ? extent.minZ : 0.0f, maxZ = count > 0 ? extent.maxZ : 0.0f;
    const float maxCells = static_cast<float>(count * MAX_CELLS_PER_MEMBER + MIN_CELLS);
    // (A line of members has no area, yet needs cells along it.)
    const float area = (maxX - minX + longest) * (maxZ - minZ + longest);
    cellSize_ = std::max(longest * CELL_WIDTH_IN_RANGES, std::sqrt(area / maxCells));
    const float inverse = 1.0f / cellSize_;
    gridMinX_ = minX;
    gridMinZ_ = minZ;
    gridWidth_ = static_cast<int>((maxX - minX) * inverse) + 1;
    gridHeight_ = static_cast<int>((maxZ - minZ) * inverse) + 1;
    const size_t cells = static_cast<size_t>(gridWidth_) * static_cast<size_t>(gridHeight_);

    // Counting sort of the members by cell, row by row.
    cellStart_.assign(cells + 1, 0);
    cellOf_.resize(count);
    // The search screens whole groups of lanes: the places past the end are never kept.
    const size_t places = count + neighbours::WIDEST;
    screenX_.assign(places, std::numeric_limits<float>::max());
    screenY_.assign(places, 0.0f);
    screenZ_.assign(places, 0.0f);
    screenHeight_.assign(places, 0.0f);
    screenIndex_.assign(places, -1);
    // (Members that left point past the last entry.)
    entryOf_.assign(isActive_.size(), static_cast<int>(count));
    for (size_t k = 0; k < count; ++k) {
        const Member& m = members_[static_cast<size_t>(active_[k])];
        const int cell = cellIndex(m.x, m.z);
        cellOf_[k] = cell;
        ++cellStart_[static_cast<size_t>(cell) + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    for (size_t k = 0; k < count; ++k) {
        const Member& m = members_[static_cast<size_t>(active_[k])];
        // cellStart_ serves as each cell's fill cursor here and is moved back below.
        const auto slot = static_cast<size_t>(cellStart_[static_cast<size_t>(cellOf_[k])]++);
        screenX_[slot] = m.x;
        screenY_[slot] = m.y;
        screenZ_[slot] = m.z;
        screenHeight_[slot] = m.height;
        screenIndex_[slot] = active_[k];
        entryOf_[static_cast<size_t>(active_[k])] = static_cast<int>(slot);
    }
    for (size_t c = cells; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    searchGrid_ = {screenX_.data(),     screenY_.data(), screenZ_.data(),   screenHeight_.data(),
                   screenIndex_.data(), entryOf_.data(), cellStart_.data(), cellSize_,
                   gridMinX_,           gridMinZ_,       gridWidth_,        gridHeight_};
}

int Crowd::cellIndex(float x, float z) const {
    const float inverse = 1.0f / cellSize_;
    const int cx = std::clamp(static_cast<int>((x - gridMinX_) * inverse), 0, gridWidth_ - 1);
    const int cz = std::clamp(static_cast<int>((z - gridMinZ_) * inverse), 0, gridHeight_ - 1);
    return cz * gridWidth_ + cx;
}

int Crowd::findNeighbours(int index, int* neis, int count) const {
    const Member& self = members_[static_cast<size_t>(index)];
    if (self.range < 0.0f) return 0;
    return search_(searchGrid_,
                   {self.x, self.y, self.z, self.height, self.range, index, neis, count}, neis);
}

bool Crowd::takesSteeringTurn(uint32_t index) {
    // (The same turn as steersAtNextUpdate answered before the update: the frame counts on
    // only after this pass.)
    if (!steersInTurns_[index]) return true;
    return takesTurn(frame_, index, STEERING_INTERVAL, steeredAt_[index]);
}

int Crowd::keepNeighbours(uint32_t index, CrowdAgent& a) const {
    // The same tests as the search's, against where the members stand now.
    const Member& self = members_[index];
    const float rangeSqr = self.range * self.range;
    int kept = 0;
    for (int j = 0; j < a.nneis; ++j) {
        const auto other = static_cast<size_t>(a.neis[j]);
        if (!isActive_[other]) continue;
        const Member& m = members_[other];
        const float dx = self.x - m.x, dz = self.z - m.z;
        const float distSqr = dx * dx + dz * dz;
        if (distSqr > rangeSqr || std::abs(self.y - m.y) >= (self.height + m.height) * 0.5f)
            continue;
        a.neis[kept++] = a.neis[j];
    }
    return kept;
}

void Crowd::findCorners(CrowdAgent& a, dtNavMeshQuery* query) const {
    if (!hasPath(a)) return;
    if (a.corridor.getPathCount() == 1) {
        // The agent stands on the target's polygon (the corridor keeps both on it): the
        // way is straight, and there is nothing to shortcut.
        const float* target = a.corridor.getTarget();
        a.ncorners = dtVdist2DSqr(target, a.corridor.getPos()) > dtSqr(MIN_CORNER_DISTANCE) ? 1 : 0;
        if (a.ncorners > 0) {
            dtVcopy(a.cornerVerts, target);
            a.cornerFlags[0] = DT_STRAIGHTPATH_END;
        }
        return;
    }
    dtPolyRef polys[DT_CROWDAGENT_MAX_CORNERS];  // (not kept: nothing asks for them)
    a.ncorners = a.corridor.findCorners(a.cornerVerts, a.cornerFlags, polys,
                                        DT_CROWDAGENT_MAX_CORNERS, query, &filter_);
    // Shortcut to the corner after the next one when it is in sight.
    if ((a.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && a.ncorners > 0) {
        const float* target = &a.cornerVerts[std::min(1, a.ncorners - 1) * 3];
        a.corridor.optimizePathVisibility(target, a.params.pathOptimizationRange, query, &filter_);
    }
}

void Crowd::separations(const CrowdAgent& a, float* pushX, float* pushZ, float* pushing) const {
    static_assert(DT_CROWDAGENT_MAX_NEIGHBOURS <= 8, "the neighbours are two groups of four");
    static_assert(sizeof(Footprint) >= 4 * sizeof(float));
    const float separationDist = a.params.collisionQueryRange;
    const __m128 inverse = _mm_set1_ps(1.0f / separationDist);
    const __m128 rangeSqr = _mm_set1_ps(separationDist * separationDist);
    const __m128 weight = _mm_set1_ps(a.params.separationWeight);
    const __m128 selfX = _mm_set1_ps(a.npos[0]), selfZ = _mm_set1_ps(a.npos[2]);
    const __m128 one = _mm_set1_ps(1.0f), tooNear = _mm_set1_ps(0.00001f);
    // Four neighbours at a time, and the range only decides whether a neighbour pushes (in a
    // packed crowd a coin toss, which a branch would mispredict). Places past the list look at
    // the first neighbour again, and do not push.
    const int count = a.nneis;
    for (int group = 0; group < 8; group += 4) {
        __m128 lanes[4];
        for (int i = 0; i < 4; ++i) {
            const int j = group + i;
            const Footprint& f = footprints_[static_cast<size_t>(a.neis[j < count ? j : 0])];
            lanes[i] = _mm_loadu_ps(&f.x);  // x, z, radius, velX
        }
        _MM_TRANSPOSE4_PS(lanes[0], lanes[1], lanes[2], lanes[3]);
        const __m128 listed = _mm_castsi128_ps(_mm_cmplt_epi32(
            _mm_setr_epi32(group, group + 1, group + 2, group + 3), _mm_set1_epi32(count)));
        const __m128 dx = _mm_sub_ps(selfX, lanes[0]);
        const __m128 dz = _mm_sub_ps(selfZ, lanes[1]);
        const __m128 distSqr = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
        const __m128 pushes = _mm_and_ps(
            listed, _mm_and_ps(_mm_cmpnlt_ps(distSqr, tooNear), _mm_cmpngt_ps(distSqr, rangeSqr)));
        const __m128 dist = _mm_sqrt_ps(distSqr);
        const __m128 scaled = _mm_mul_ps(dist, inverse);
        const __m128 push = _mm_and_ps(
            pushes,
            _mm_div_ps(_mm_mul_ps(weight, _mm_sub_ps(one, _mm_mul_ps(scaled, scaled))), dist));
        _mm_store_ps(&pushX[group], _mm_mul_ps(dx, push));
        _mm_store_ps(&pushZ[group], _mm_mul_ps(dz, push));
        _mm_store_ps(&pushing[group], _mm_and_ps(pushes, one));
    }
}

void Crowd::steer(CrowdAgent& a) const {
    if (a.targetState == DT_CROWDAGENT_TARGET_NONE) return;
    float dvel[3] = {0.0f, 0.0f, 0.0f};
    if (a.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, a.targetPos);
        a.desiredSpeed = dtVlen(a.targetPos);
    } else {
        if (a.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
            smoothSteerDirection(a, dvel);
        } else {
            straightSteerDirection(a, dvel);
        }
        // Slow down over the last two radii of the path.
        const float slowDownRadius = a.params.radius * 2.0f;
        const float speedScale = distanceToGoal(a, slowDownRadius) / slowDownRadius;
        a.desiredSpeed = a.params.maxSpeed;
        dtVscale(dvel, dvel, a.desiredSpeed * speedScale);
    }
    if (a.params.updateFlags & DT_CROWD_SEPARATION) {
        float w = 0.0f;
        float disp[3] = {0.0f, 0.0f, 0.0f};
        if (a.nneis > 0) {
            alignas(16) float pushX[8], pushZ[8], pushing[8];
            separations(a, pushX, pushZ, pushing);
            // Summed in the neighbours' order.
            for (int j = 0; j < DT_CROWDAGENT_MAX_NEIGHBOURS; ++j) {
                disp[0] += pushX[j];
                disp[2] += pushZ[j];
                w += pushing[j];
            }
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            const float speedSqr = dtVlenSqr(dvel);
            const float desiredSqr = dtSqr(a.desiredSpeed);
            if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
        }
    }
    dtVcopy(a.dvel, dvel);
}

void Crowd::planVelocity(CrowdAgent& a, size_t k) {
    if ((a.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) == 0) {
        dtVcopy(a.nvel, a.dvel);
        return;
    }
    // Sampled in turns: half the avoiding agents a frame, each keeping its velocity from
    // the frame before in between.
    const auto i = static_cast<uint32_t>(active_[k]);
    if (!takesTurn(frame_, i, AVOIDANCE_INTERVAL, avoidedAt_[i])) return;
    AvoidedCircle circles[DT_CROWDAGENT_MAX_NEIGHBOURS];
    for (int j = 0; j < a.nneis; ++j)
        circles[j] = avoided_[static_cast<size_t>(a.neis[j])];
    AvoidedSegment segments[VelocitySampler::MAX_SEGMENTS];
    int segmentCount = 0;
    const dtLocalBoundary& walls = boundaries_[i];
    for (int j = 0; j < walls.getSegmentCount(); ++j) {
        const float* s = walls.getSegment(j);
        // Only the walls the agent faces, as many as the sampler takes.
        if (dtTriArea2D(a.npos, s, s + 3) < 0.0f) continue;
        if (segmentCount == VelocitySampler::MAX_SEGMENTS) break;
        segments[segmentCount++] = {s[0], s[2], s[3], s[5]};
    }
    const auto type = static_cast<size_t>(
        std::clamp(static_cast<int>(a.params.obstacleAvoidanceType), 0, AVOIDANCE_TYPES - 1));
    samplers_[type].sample(a.npos, a.params.radius, a.desiredSpeed, a.vel, a.dvel, circles, a.nneis,
                           segments, segmentCount, a.nvel);
}

void Crowd::integrate(CrowdAgent& a, float dt) {
    // Velocity changes at most by the agent's acceleration.
    const float maxDelta = a.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, a.nvel, a.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(a.vel, a.vel, dv);
    if (dtVlen(a.vel) > 0.0001f) {
        dtVmad(a.npos, a.npos, a.vel, dt);
    } else {
        dtVset(a.vel, 0.0f, 0.0f, 0.0f);
    }
}

void Crowd::packBody(const CrowdAgent& a, size_t k) {
    spots_[k] = {a.npos[0], a.npos[2], a.params.radius};
    Body& b = bodies_[k];
    b.steerX = a.dvel[0];
    b.steerZ = a.dvel[2];
    const int count = a.state == DT_CROWDAGENT_STATE_WALKING ? a.nneis : 0;
    // Whether any neighbour stands still: one test of the whole list, not a branch each.
    uint8_t still = 0;
    for (int j = 0; j < count; ++j) {
        const auto other = static_cast<size_t>(a.neis[j]);
        b.neighbours[j] = packedOf_[other];
        still |= still_[other];
    }
    nearStill_[k] = still;
    // The places left point at the spot far from all, which no one touches: every member's
    // passes are the same few steps, without a loop whose end mispredicts.
    for (int j = count; j < DT_CROWDAGENT_MAX_NEIGHBOURS; ++j)
        b.neighbours[j] = static_cast<int>(active_.size());
}

void Crowd::surveyPolygons() {
    polygons_.clear();
    if (mesh_ == nullptr) return;
    polygons_.resize(static_cast<size_t>(mesh_->getMaxTiles()));
    for (int t = 0; t < mesh_->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh_->getTile(t);
        if (tile == nullptr || tile->header == nullptr) continue;
        std::vector<Surveyed>& polygons = polygons_[static_cast<size_t>(t)];
        const float none = std::numeric_limits<float>::quiet_NaN();
        polygons.assign(static_cast<size_t>(tile->header->polyCount), {none, 0.0f, 0.0f, -1.0f});
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount == 0) continue;
            Surveyed& surveyed = polygons[static_cast<size_t>(i)];
            const float height = tile->verts[poly.verts[0] * 3 + 1];
            bool flat = true;
            float verts[DT_VERTS_PER_POLYGON * 3];
            float centre[3] = {0.0f, 0.0f, 0.0f};
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* vert = &tile->verts[poly.verts[v] * 3];
                flat = flat && vert[1] == height;
                dtVcopy(&verts[v * 3], vert);
                dtVadd(centre, centre, vert);
            }
            if (tile->detailMeshes != nullptr) {
                const dtPolyDetail& detail = tile->detailMeshes[i];
                for (unsigned v = 0; v < detail.vertCount; ++v)
                    flat = flat && tile->detailVerts[(detail.vertBase + v) * 3 + 1] == height;
            }
            if (flat) surveyed.flatHeight = height;
            // The polygons are convex: a circle about the mean of the corners that no edge's
            // line comes near lies inside. (The margin is far beyond the rounding of the
            // outline test at any coordinate of a level.)
            dtVscale(centre, centre, 1.0f / static_cast<float>(poly.vertCount));
            if (!dtPointInPolygon(centre, verts, poly.vertCount)) continue;
            float inside = std::numeric_limits<float>::max();
            for (int v = 0, prev = poly.vertCount - 1; v < poly.vertCount; prev = v++) {
                float along = 0.0f;
                inside = std::min(inside, std::sqrt(dtDistancePtSegSqr2D(centre, &verts[prev * 3],
                                                                         &verts[v * 3], along)));
            }
            inside -= INSIDE_MARGIN;
            if (inside > 0.0f)
                surveyed = {surveyed.flatHeight, centre[0], centre[2], inside * inside};
        }
    }
}

bool Crowd::stepWithinFirstPolygon(CrowdAgent& a, dtNavMeshQuery* query) const {
    // Detour's move along the surface ends at once, at the wanted point and with the corridor
    // unchanged, when that point lies in the polygon it starts from; the height then comes
    // from that polygon. Only a one-polygon corridor is moved here (its path cannot change).
    if (a.corridor.getPathCount() != 1 || !dtVisfinite(a.npos)) return false;
    const dtPolyRef ref = a.corridor.getFirstPoly();
    unsigned int salt = 0, it = 0, ip = 0;
    mesh_->decodePolyId(ref, salt, it, ip);
    const Surveyed& surveyed = polygons_[it][ip];
    const float dx = a.npos[0] - surveyed.insideX, dz = a.npos[2] - surveyed.insideZ;
    if (!(dx * dx + dz * dz < surveyed.insideSqr)) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(ref, &tile, &poly);
        float verts[DT_VERTS_PER_POLYGON * 3];
        for (int i = 0; i < poly->vertCount; ++i)
            dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        if (!dtPointInPolygon(a.npos, verts, poly->vertCount)) return false;
    }
    const float flat = surveyed.flatHeight;
    float position[3] = {a.npos[0], a.npos[1], a.npos[2]};
    float height = a.corridor.getPos()[1];
    if (std::isnan(flat)) {
        query->getPolyHeight(ref, position, &height);
    } else {
        height = flat;
    }
    position[1] = height;
    // Only the corridor's position changes (its polygon, path and target stay): set in place,
    // where Detour's reset and new path would write the path's cache line again.
    a.corridor.setPositionInFirstPolygon(position);
    return true;
}

void Crowd::moveOnMesh(CrowdAgent& a, dtNavMeshQuery* query) const {
    if (!stepWithinFirstPolygon(a, query)) a.corridor.movePosition(a.npos, query, &filter_);
    dtVcopy(a.npos, a.corridor.getPos());
    // Without a path the corridor is just the polygon underfoot.
    if (!hasPath(a)) {
        a.corridor.reset(a.corridor.getFirstPoly(), a.npos);
        a.partial = false;
    }
}

}  // namespace engine
