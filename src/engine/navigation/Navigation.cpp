#include "engine/navigation/Navigation.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WorkerPool.h"
#include "engine/navigation/Crowd.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine {

namespace {

constexpr int QUERY_NODES = 2048;
// Below this an agent counts as arrived whatever its stopping distance, units: the crowd's
// own approach slows down toward the goal and would take long for the last centimetres.
constexpr float MIN_ARRIVAL_DISTANCE = 0.05f;
// Agents brake toward a point this far inside their stopping distance, units, so that they
// cross it and come to rest within it instead of creeping toward it from outside.
constexpr float ARRIVAL_OVERSHOOT = 0.05f;
// Destination moves below this are ignored, units.
constexpr float SLIDE_MIN_MOVE = 0.001f;
// Below this an agent counts as still: it keeps its facing, and its way is unknown. Units/s.
constexpr float STILL_SPEED = 0.1f;
// Agents facing within this of their motion are left as they are: the sine of 0.01 degrees.
constexpr float FACING_TOLERANCE_SINE = 1.745e-4f;
// Agents ahead whose objects a loop over every agent fetches early.
constexpr size_t PREFETCH_AHEAD = 4;
// The same for loops that read agents' crowd records (about ten cache lines each).
constexpr size_t RECORD_PREFETCH_AHEAD = 2;
constexpr float PATH_OPTIMIZATION_RADII = 30.0f;
constexpr float OBSTACLE_QUERY_RADII = 2.0f;
constexpr float MIN_NEIGHBOUR_GAP = 0.25f;  // units
// Keeping pace: a neighbour sets an agent's pace when it is within this gap, units,
constexpr float PACE_CONTACT_GAP = 0.15f;
// ahead within 60 degrees of the agent's way,
constexpr float PACE_AHEAD_COSINE = 0.5f;
// and walks at least this fraction of the agent's speed. The agent closes a gap at this rate
// (units per second per unit of gap) on top of the neighbour's pace.
constexpr float PACE_MIN_NEIGHBOUR_SPEED = 0.3f;
constexpr float PACE_CLOSING_RATE = 4.0f;
constexpr float MIN_PACE_DISTANCE = 1e-4f;  // units: neighbours nearer are on top of the agent
// The cheap screening of neighbours lets through everything within this factor of contact, so
// that rounding never turns away one that the exact test would keep.
constexpr float PACE_SCREEN_MARGIN = 1.001f;

// Widening searches for the nearest point of the mesh, half extents in units.
constexpr std::array<std::array<float, 3>, 3> SNAP_EXTENTS = {
    {{2.0f, 2.0f, 2.0f}, {8.0f, 4.0f, 8.0f}, {32.0f, 8.0f, 32.0f}}};

// Avoidance presets of the library's demo, in crowd slots 0..3 for LOW..HIGH.
struct AvoidancePreset {
    unsigned char divisions, rings, depth;
};
constexpr std::array<AvoidancePreset, 4> AVOIDANCE_PRESETS = {
    {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}}};

float groundDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 toVector(const float* p) {
    return {p[0], p[1], p[2]};
}

// The turn about the vertical axis that takes forward (+z) to the ground direction `d` (unit).
Quaternion yawTo(const Vector3& d) {
    // Half way between forward and d: (1 + cos, axis * sin) normalised is the half-angle turn.
    if (d.z < -0.999999f) return {0.0f, 0.0f, 1.0f, 0.0f};  // w, x, y, z: half a turn
    return glm::normalize(Quaternion{1.0f + d.z, 0.0f, d.x, 0.0f});
}

bool snapToMesh(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vector3& point,
                dtPolyRef& ref, Vector3& onMesh) {
    for (const auto& extents : SNAP_EXTENTS) {
        float nearest[3];
        ref = 0;
        query.findNearestPoly(&point.x, extents.data(), &filter, &ref, nearest);
        if (ref != 0) {
            onMesh = toVector(nearest);
            return true;
        }
    }
    return false;
}

}  // namespace

Navigation::Navigation(World& world)
    : world_(world), capacity_(std::max(settings_.initialCapacity, 1)) {
    world_.resizeWorkers(settings_.workerThreads);
}

Navigation::~Navigation() {
    // Members outliving the system (held elsewhere) must not call back into it.
    for (AgentRecord& r : agents_)
        r.agent->navigation_ = nullptr;
    for (ObstacleRecord& r : obstacles_)
        r.obstacle->navigation_ = nullptr;
}

// --- Navigation mesh ---

bool Navigation::buildNavMesh(const NavMeshBuildInput& input) {
    BakedNavMesh baked = bakeNavMesh(input);
    if (!baked.mesh) {
        Log::write("Navigation - navigation mesh not built: " + baked.error);
        return false;
    }
    DetourQueryPtr query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(baked.mesh.get(), QUERY_NODES))) {
        Log::write("Navigation - out of memory for the navigation mesh query");
        return false;
    }
    // Where every member stands now, on the ground.
    std::vector<Vector3> agentPositions, obstaclePositions;
    for (const AgentRecord& r : agents_) {
        agentPositions.push_back(r.crowdIndex >= 0 ? toVector(crowd_->agent(r.crowdIndex)->npos) -
                                                         Vector3{0.0f, heightBias_, 0.0f}
                                                   : r.agent->transform().position());
    }
    for (const ObstacleRecord& r : obstacles_) {
        obstaclePositions.push_back(r.obstacle->transform().position());
    }
    crowd_.reset();
    query_ = std::move(query);
    mesh_ = std::move(baked.mesh);
    polygonCount_ = baked.polygonCount;
    heightBias_ = baked.heightBias;
    createCrowd(capacity_);
    for (size_t i = 0; i < agents_.size(); ++i) {
        agents_[i].crowdIndex = -1;
        agents_[i].hasTarget = false;
        agents_[i].moving = false;
        placeAgent(agents_[i], agentPositions[i]);
    }
    for (size_t i = 0; i < obstacles_.size(); ++i) {
        obstacles_[i].crowdIndex = -1;
        placeObstacle(obstacles_[i], obstaclePositions[i]);
    }
    return true;
}

std::optional<Vector3> Navigation::nearestPoint(const Vector3& point) const {
    if (!query_) return std::nullopt;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    const dtQueryFilter filter;
    if (!snapToMesh(*query_, filter, point + Vector3{0.0f, heightBias_, 0.0f}, ref, onMesh)) {
        return std::nullopt;
    }
    return onMesh - Vector3{0.0f, heightBias_, 0.0f};
}

// --- Crowd upkeep ---

void Navigation::setCrowdSettings(const CrowdSettings& settings) {
    settings_ = settings;
    // A pool of another size replaces the old one, which stays until the crowd using it has
    // been replaced.
    const std::unique_ptr<WorkerPool> oldPool = world_.resizeWorkers(settings_.workerThreads);
    if (crowd_) {
        recreateCrowd(std::max(capacity_, settings_.initialCapacity));
    } else {
        capacity_ = std::max(settings_.initialCapacity, 1);
    }
}

int Navigation::workerThreads() const {
    return world_.workers().threads();
}

void Navigation::createCrowd(int capacity) {
    capacity_ = std::max(capacity, 1);
    crowd_ = std::make_unique<Crowd>();
    if (!crowd_->init(capacity_, settings_.maxAgentRadius, mesh_.get(), &world_.workers())) {
        Log::write("Navigation - out of memory for a crowd of " + std::to_string(capacity_));
        crowd_.reset();
        return;
    }
    for (size_t i = 0; i < AVOIDANCE_PRESETS.size(); ++i) {
        dtObstacleAvoidanceParams params = crowd_->avoidanceParams(0);
        params.velBias = 0.5f;
        params.adaptiveDivs = AVOIDANCE_PRESETS[i].divisions;
        params.adaptiveRings = AVOIDANCE_PRESETS[i].rings;
        params.adaptiveDepth = AVOIDANCE_PRESETS[i].depth;
        crowd_->setAvoidanceParams(static_cast<int>(i), params);
    }
    isObstacle_.assign(static_cast<size_t>(capacity_), 0);
}

void Navigation::recreateCrowd(int capacity) {
    struct Snapshot {
        Vector3 position, velocity;
    };
    const auto snapshot = [this](int index) {
        const CrowdAgent* a = crowd_->agent(index);
        return Snapshot{toVector(a->npos), toVector(a->vel)};
    };
    std::vector<Snapshot> agentStates, obstacleStates;
    for (const AgentRecord& r : agents_) {
        agentStates.push_back(r.crowdIndex >= 0 ? snapshot(r.crowdIndex) : Snapshot{});
    }
    for (const ObstacleRecord& r : obstacles_) {
        obstacleStates.push_back(r.crowdIndex >= 0 ? snapshot(r.crowdIndex) : Snapshot{});
    }
    createCrowd(capacity);
    if (!crowd_) {
        for (AgentRecord& r : agents_)
            r.crowdIndex = -1;
        for (ObstacleRecord& r : obstacles_)
            r.crowdIndex = -1;
        return;
    }
    for (size_t i = 0; i < agents_.size(); ++i) {
        AgentRecord& r = agents_[i];
        if (r.crowdIndex < 0) continue;
        const dtCrowdAgentParams params = agentParameters(*r.agent, Level::STANDING, 0.0f);
        r.crowdIndex = crowd_->addAgent(&agentStates[i].position.x, params);
        r.walking =
            r.crowdIndex >= 0 && crowd_->agent(r.crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
        if (r.crowdIndex < 0) continue;
        CrowdAgent* a = crowd_->editableAgent(r.crowdIndex);
        dtVcopy(a->vel, &agentStates[i].velocity.x);
        dtVcopy(a->nvel, a->vel);
        // Walking agents carry on toward the same point without waiting for a re-plan turn.
        dtPolyRef ref = 0;
        Vector3 onMesh;
        if (r.moving && snapToMesh(*query_, crowd_->filter(), r.target, ref, onMesh)) {
            crowd_->requestMoveTarget(r.crowdIndex, ref, &onMesh.x);
        } else {
            halt(r);
        }
    }
    for (size_t i = 0; i < obstacles_.size(); ++i) {
        ObstacleRecord& r = obstacles_[i];
        if (r.crowdIndex < 0) continue;
        const dtCrowdAgentParams params = obstacleParameters(*r.obstacle);
        r.crowdIndex = crowd_->addAgent(&obstacleStates[i].position.x, params);
        if (r.crowdIndex < 0) continue;
        crowd_->editableAgent(r.crowdIndex)->state = DT_CROWDAGENT_STATE_OFFMESH;
        isObstacle_[static_cast<size_t>(r.crowdIndex)] = 1;
    }
}

int Navigation::addToCrowd(const Vector3& onMesh, const dtCrowdAgentParams& params) {
    int index = crowd_->addAgent(&onMesh.x, params);
    if (index >= 0) return index;
    // addAgent fails only when every place is taken.
    if (capacity_ > std::numeric_limits<int>::max() / 2) {
        Log::write("Navigation - the crowd is full at " + std::to_string(capacity_));
        return -1;
    }
    recreateCrowd(capacity_ * 2);
    return crowd_ ? crowd_->addAgent(&onMesh.x, params) : -1;
}

void Navigation::placeAgent(AgentRecord& record, const Vector3& groundPosition) {
    if (!crowd_) return;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!snapToMesh(*query_, crowd_->filter(), groundPosition + Vector3{0.0f, heightBias_, 0.0f},
                    ref, onMesh)) {
        Log::write("Navigation - no navigation mesh near agent " +
                   record.agent->gameObject().name());
        return;
    }
    record.crowdIndex = addToCrowd(onMesh, agentParameters(*record.agent, Level::STANDING, 0.0f));
    record.walking = record.crowdIndex >= 0 &&
                     crowd_->agent(record.crowdIndex)->state == DT_CROWDAGENT_STATE_WALKING;
    record.moving = false;
    record.hasTarget = false;
    if (record.crowdIndex >= 0) {
        halt(record);
        record.agent->transform().setPosition(onMesh - Vector3{0.0f, heightBias_, 0.0f});
    }
}

void Navigation::placeObstacle(ObstacleRecord& record, const Vector3& groundPosition) {
    if (!crowd_) return;
    const Vector3 onMesh = groundPosition + Vector3{0.0f, heightBias_, 0.0f};
    record.crowdIndex = addToCrowd(onMesh, obstacleParameters(*record.obstacle));
    record.lastPosition = groundPosition;
    if (record.crowdIndex < 0) return;
    // The crowd moves, steers and pushes only walking members; an obstacle is kept off the
    // mesh's walking state so that others see and collide with it while it never gets pushed.
    crowd_->editableAgent(record.crowdIndex)->state = DT_CROWDAGENT_STATE_OFFMESH;
    isObstacle_[static_cast<size_t>(record.crowdIndex)] = 1;
}

void Navigation::removeFromCrowd(int crowdIndex) {
    if (crowd_ && crowdIndex >= 0) {
        crowd_->removeAgent(crowdIndex);
        isObstacle_[static_cast<size_t>(crowdIndex)] = 0;
    }
}

dtCrowdAgentParams Navigation::agentParameters(const NavMeshAgent& agent, Level level,
                                               float maxSpeed) const {
    const NavMeshAgent::Settings& s = agent.settings_;
    dtCrowdAgentParams p{};
    p.radius = s.radius;
    p.height = s.height;
    p.maxAcceleration = s.acceleration;
    p.maxSpeed = maxSpeed;
    p.pathOptimizationRange = p.radius * PATH_OPTIMIZATION_RADII;
    p.separationWeight = settings_.separationWeight;
    p.queryFilterType = 0;
    const CrowdDetailLevel& detail = level == Level::MIDDLE    ? settings_.middleLevel
                                     : level == Level::DISTANT ? settings_.farLevel
                                                               : settings_.nearLevel;
    // Always far enough to see any neighbour up to maxAgentRadius before touching it.
    p.collisionQueryRange = std::max(p.radius * detail.collisionQueryRadii,
                                     p.radius + settings_.maxAgentRadius + MIN_NEIGHBOUR_GAP);
    if (level == Level::STANDING) return p;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION;
    if (detail.avoidance != AvoidanceQuality::NONE) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(detail.avoidance) - 1;
    }
    if (detail.optimizeVisibility) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (detail.steersInTurns) p.updateFlags |= Crowd::STEERS_IN_TURNS;
    if (settings_.optimizeTopology) p.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
    return p;
}

dtCrowdAgentParams Navigation::obstacleParameters(const NavMeshObstacle& obstacle) const {
    dtCrowdAgentParams p{};
    p.radius = obstacle.radius_;
    p.height = obstacle.height_;
    p.collisionQueryRange = p.radius * OBSTACLE_QUERY_RADII;
    p.pathOptimizationRange = p.radius * PATH_OPTIMIZATION_RADII;
    return p;
}

// --- Membership ---

void Navigation::join(NavMeshAgent& agent) {
    agent.navigation_ = this;
    agent.slot_ = agents_.size();
    agents_.push_back(AgentRecord{&agent, &agent.transform()});
    placeAgent(agents_.back(), agent.transform().position());
}

void Navigation::leave(NavMeshAgent& agent) {
    const size_t slot = agent.slot_;
    removeFromCrowd(agents_[slot].crowdIndex);
    agents_[slot] = agents_.back();
    agents_[slot].agent->slot_ = slot;
    agents_.pop_back();
    agent.navigation_ = nullptr;
}

void Navigation::join(NavMeshObstacle& obstacle) {
    obstacle.navigation_ = this;
    obstacle.slot_ = obstacles_.size();
    obstacles_.push_back(ObstacleRecord{&obstacle});
    placeObstacle(obstacles_.back(), obstacle.transform().position());
}

void Navigation::leave(NavMeshObstacle& obstacle) {
    const size_t slot = obstacle.slot_;
    removeFromCrowd(obstacles_[slot].crowdIndex);
    obstacles_[slot] = obstacles_.back();
    obstacles_[slot].obstacle->slot_ = slot;
    obstacles_.pop_back();
    obstacle.navigation_ = nullptr;
}

bool Navigation::warp(NavMeshAgent& agent, const Vector3& position) {
    AgentRecord& r = agents_[agent.slot_];
    if (!crowd_) return false;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!snapToMesh(*query_, crowd_->filter(), position + Vector3{0.0f, heightBias_, 0.0f}, ref,
                    onMesh)) {
        return false;
    }
    removeFromCrowd(r.crowdIndex);
    r.crowdIndex = -1;
    placeAgent(r, onMesh - Vector3{0.0f, heightBias_, 0.0f});
    return r.crowdIndex >= 0;
}

Vector3 Navigation::velocity(const NavMeshAgent& agent) const {
    const AgentRecord& r = agents_[agent.slot_];
    if (r.crowdIndex < 0) return Vector3{0.0f};
    return toVector(crowd_->agent(r.crowdIndex)->vel);
}

float Navigation::remainingDistance(const NavMeshAgent& agent) const {
    if (!agent.hasDestination_) return 0.0f;
    const AgentRecord& r = agents_[agent.slot_];
    if (r.crowdIndex < 0) return NavMeshAgent::INFINITE_DISTANCE;
    const CrowdAgent& a = *crowd_->agent(r.crowdIndex);
    if (!r.hasTarget) {
        return groundDistance(toVector(a.npos), agent.destination_);
    }
    const Vector3 live = liveTarget(r);
    return r.moving ? pathRemaining(a, live) : groundDistance(toVector(a.npos), live);
}

bool Navigation::isOnNavMesh(const NavMeshAgent& agent) const {
    const AgentRecord& r = agents_[agent.slot_];
    return r.crowdIndex >= 0 && r.walking;
}

bool Navigation::isInCrowd(const NavMeshObstacle& obstacle) const {
    return obstacles_[obstacle.slot_].crowdIndex >= 0;
}

// --- Frame ---

void Navigation::frameStep(double dt) {
    if (!crowd_ || dt <= 0.0) return;
    const auto seconds = static_cast<float>(dt);
    moveObstacles(seconds);
    prepareAgents();
    crowd_->update(seconds);
    writeBack(seconds);
}

void Navigation::moveObstacles(float dt) {
    for (ObstacleRecord& r : obstacles_) {
        if (r.crowdIndex < 0) continue;
        const Vector3 position = r.obstacle->transform().position();
        Vector3 velocity = (position - r.lastPosition) / dt;
        velocity.y = 0.0f;
        r.lastPosition = position;
        CrowdAgent* a = crowd_->editableAgent(r.crowdIndex);
        const Vector3 onMesh = position + Vector3{0.0f, heightBias_, 0.0f};
        dtVcopy(a->npos, &onMesh.x);
        dtVcopy(a->vel, &velocity.x);
        dtVcopy(a->nvel, &velocity.x);
        dtVcopy(a->dvel, &velocity.x);
        a->state = DT_CROWDAGENT_STATE_OFFMESH;
        const dtCrowdAgentParams p = obstacleParameters(*r.obstacle);
        if (p.radius != a->params.radius || p.height != a->params.height) {
            crowd_->updateAgentParameters(r.crowdIndex, p);
        }
    }
}

void Navigation::prepareAgents() {
    const size_t count = agents_.size();
    if (count == 0) return;
    if (settings_.keepPace) crowd_->takeFootprints();
    // Each agent's pace from where its neighbours walk now, and everything it needs this frame
    // short of a path on the mesh, on the threads: an agent writes only its own records. The few
    // that need a path (planning uses the one mesh query, and far agents share a budget of
    // plans a frame) wait for the loop below, in turn.
    planning_.assign(count, 0);
    world_.workers().run(count, [this](size_t begin, size_t end, int) {
        for (size_t k = begin; k < end; ++k) {
            prefetchAhead(k, end);
            AgentRecord& r = agents_[k];
            if (r.crowdIndex < 0) continue;
            CrowdAgent& a = *crowd_->editableAgent(r.crowdIndex);
            r.angularSpeed = r.agent->settings_.angularSpeed;
            // One that steers in turns is prepared on its turns only: in between it keeps its
            // pace, its parameters and its path, as the crowd keeps the way it wanted.
            if (!crowd_->steersAtNextUpdate(r.crowdIndex)) continue;
            if (prepareAgent(r, a, nullptr) == Prepared::NEEDS_PLANNING) planning_[k] = 1;
        }
    });
    int budget = settings_.farRetargetsPerFrame;
    const size_t start = retargetCursor_ % count;
    bool deniedSeen = false;
    for (size_t i = 0; i < count; ++i) {
        const size_t k = (start + i) % count;
        if (!planning_[k]) continue;
        AgentRecord& r = agents_[k];
        const Prepared done = prepareAgent(r, *crowd_->editableAgent(r.crowdIndex), &budget);
        if (done == Prepared::DENIED && !deniedSeen) {
            // The first agent left waiting goes first next frame.
            deniedSeen = true;
            retargetCursor_ = k;
        }
    }
}

Navigation::Prepared Navigation::prepareAgent(AgentRecord& record, CrowdAgent& crowdAgent,
                                              int* retargetBudget) {
    const NavMeshAgent& agent = *record.agent;
    if (crowdAgent.state != DT_CROWDAGENT_STATE_WALKING) return Prepared::READY;
    if (!agent.hasDestination_ || agent.stopped_) {
        if (record.moving) halt(record);
        applyParameters(record, crowdAgent, Level::STANDING, 0.0f);
        return Prepared::READY;
    }
    const bool planning = retargetBudget != nullptr;
    if (!record.hasTarget) {
        if (!planning) return Prepared::NEEDS_PLANNING;
        retarget(record, crowdAgent);
    }

    const Vector3 position = toVector(crowdAgent.npos);
    const Vector3 live = liveTarget(record);
    const float straight = groundDistance(position, live);
    const float remaining = record.moving ? pathRemaining(crowdAgent, live) : straight;
    const float stopping = agent.settings_.stoppingDistance;
    if (remaining <= std::max(stopping, MIN_ARRIVAL_DISTANCE)) {
        if (record.moving) halt(record);
        applyParameters(record, crowdAgent, Level::STANDING, 0.0f);
        return Prepared::READY;
    }

    const Level level = levelFor(straight);
    const float moved = groundDistance(agent.destination_, record.requested);
    const float threshold =
        std::max(settings_.retargetMinimum, settings_.retargetFraction * straight);
    Prepared done = Prepared::READY;
    if (!record.moving || moved > threshold) {
        if (!planning) return Prepared::NEEDS_PLANNING;
        if (level == Level::CLOSE || *retargetBudget > 0) {
            if (level != Level::CLOSE) --*retargetBudget;
            retarget(record, crowdAgent);
        } else {
            done = Prepared::DENIED;
        }
    } else if (moved > SLIDE_MIN_MOVE && level == Level::CLOSE &&
               crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID) {
        if (!planning) return Prepared::NEEDS_PLANNING;
        slideTarget(record, crowdAgent);
    }

    // Brake so as to come to rest just within the stopping distance: v = sqrt(2 a d).
    float maxSpeed = agent.settings_.speed;
    const float room = std::max(0.0f, remaining - stopping + ARRIVAL_OVERSHOOT);
    maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * agent.settings_.acceleration * room));
    // (Only for an agent that walks on: the pace reads nothing changed above.)
    if (settings_.keepPace)
        maxSpeed = std::min(maxSpeed, followingPace(crowdAgent, agent.settings_.speed));
    applyParameters(record, crowdAgent, record.moving ? level : Level::STANDING, maxSpeed);
    return done;
}

float Navigation::followingPace(const CrowdAgent& crowdAgent, float speed) const {
    static_assert(DT_CROWDAGENT_MAX_NEIGHBOURS <= 8, "the neighbours are two groups of four");
    static_assert(sizeof(Crowd::Footprint) >= 4 * sizeof(float));
    // The way the agent wants to go, from the crowd's last steering.
    const Vector3 wanted{crowdAgent.dvel[0], 0.0f, crowdAgent.dvel[2]};
    if (lengthSquared(wanted) < STILL_SPEED * STILL_SPEED || crowdAgent.nneis == 0) return speed;
    const Vector3 way = glm::normalize(wanted);
    const float minPace = PACE_MIN_NEIGHBOUR_SPEED * speed;
    // The neighbours four at a time, and each test only decides whether a neighbour counts: in
    // a packed crowd each one is a coin toss, which a branch would mispredict. Places past the
    // list look at the first neighbour again, and do not count. (Ground vectors are summed
    // with their zero height, as everywhere else, so that every value is the same to the bit.)
    const __m128 zero = _mm_setzero_ps();
    const __m128 selfX = _mm_set1_ps(crowdAgent.npos[0]), selfZ = _mm_set1_ps(crowdAgent.npos[2]);
    const __m128 radius = _mm_set1_ps(crowdAgent.params.radius);
    const __m128 wayX = _mm_set1_ps(way.x), wayZ = _mm_set1_ps(way.z);
    const __m128 contactGap = _mm_set1_ps(PACE_CONTACT_GAP);
    const __m128 minPaceSqr = _mm_set1_ps(minPace * minPace), backward = _mm_set1_ps(-minPace);
    __m128 slowest = _mm_set1_ps(std::numeric_limits<float>::infinity());
    for (int group = 0; group < 8; group += 4) {
        float velZ[4];
        __m128 lanes[4];
        for (int i = 0; i < 4; ++i) {
            const int j = group + i;
            const int other = crowdAgent.neis[j < crowdAgent.nneis ? j : 0];
            const Crowd::Footprint& f = crowd_->footprint(other);
            lanes[i] = _mm_loadu_ps(&f.x);  // x, z, radius, velX
            velZ[i] = f.velZ;
        }
        _MM_TRANSPOSE4_PS(lanes[0], lanes[1], lanes[2], lanes[3]);
        const __m128 listed =
            _mm_castsi128_ps(_mm_cmplt_epi32(_mm_setr_epi32(group, group + 1, group + 2, group + 3),
                                             _mm_set1_epi32(crowdAgent.nneis)));
        const __m128 offsetX = _mm_sub_ps(lanes[0], selfX);
        const __m128 offsetZ = _mm_sub_ps(lanes[1], selfZ);
        const __m128 otherRadius = lanes[2];
        const __m128 otherVelX = lanes[3], otherVelZ = _mm_loadu_ps(velZ);
        const auto groundDot = [zero](__m128 ax, __m128 az, __m128 bx, __m128 bz) {
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), zero), _mm_mul_ps(az, bz));
        };
        // Near enough to touch, ahead within the cone, and not on top of it.
        const __m128 reach = _mm_mul_ps(_mm_add_ps(_mm_add_ps(radius, otherRadius), contactGap),
                                        _mm_set1_ps(PACE_SCREEN_MARGIN));
        const __m128 distSqr = groundDot(offsetX, offsetZ, offsetX, offsetZ);
        const __m128 ahead = groundDot(offsetX, offsetZ, wayX, wayZ);
        const __m128 d = _mm_sqrt_ps(distSqr);
        const __m128 gap = _mm_sub_ps(_mm_sub_ps(d, radius), otherRadius);
        // Only a walker that is not coming straight at the agent sets its pace; standing ones
        // and head-on meetings are left to avoidance and collisions.
        const __m128 forward = groundDot(otherVelX, otherVelZ, wayX, wayZ);
        const __m128 speedSqr = groundDot(otherVelX, otherVelZ, otherVelX, otherVelZ);
        __m128 counts = _mm_and_ps(listed, _mm_cmpngt_ps(distSqr, _mm_mul_ps(reach, reach)));
        counts = _mm_and_ps(counts, _mm_cmpnlt_ps(ahead, zero));
        counts = _mm_and_ps(counts, _mm_cmpnlt_ps(d, _mm_set1_ps(MIN_PACE_DISTANCE)));
        counts = _mm_and_ps(counts, _mm_cmpngt_ps(gap, contactGap));
        counts =
            _mm_and_ps(counts, _mm_cmpnlt_ps(ahead, _mm_mul_ps(_mm_set1_ps(PACE_AHEAD_COSINE), d)));
        counts = _mm_and_ps(counts, _mm_cmpnlt_ps(speedSqr, minPaceSqr));
        counts = _mm_and_ps(counts, _mm_cmpnlt_ps(forward, backward));
        const __m128 behind =
            _mm_add_ps(_mm_max_ps(forward, zero),
                       _mm_mul_ps(_mm_max_ps(gap, zero), _mm_set1_ps(PACE_CLOSING_RATE)));
        // (A pace that is not a number is never the slowest.)
        const __m128 candidate =
            _mm_or_ps(_mm_and_ps(counts, behind),
                      _mm_andnot_ps(counts, _mm_set1_ps(std::numeric_limits<float>::infinity())));
        slowest = _mm_min_ps(candidate, slowest);
    }
    alignas(16) float paces[4];
    _mm_store_ps(paces, slowest);
    return std::min({speed, paces[0], paces[1], paces[2], paces[3]});
}

Navigation::Level Navigation::levelFor(float distance) const {
    if (distance < settings_.nearLevel.upToDistance) return Level::CLOSE;
    if (distance < settings_.middleLevel.upToDistance) return Level::MIDDLE;
    return Level::DISTANT;
}

void Navigation::retarget(AgentRecord& record, const CrowdAgent& crowdAgent) {
    const NavMeshAgent& agent = *record.agent;
    record.requested = agent.destination_;
    record.hasTarget = true;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!snapToMesh(*query_, crowd_->filter(),
                    agent.destination_ + Vector3{0.0f, heightBias_, 0.0f}, ref, onMesh)) {
        // Nothing walkable near the destination: stand until it moves.
        record.target = toVector(crowdAgent.npos);
        if (record.moving) halt(record);
        return;
    }
    record.target = onMesh;
    record.moving = crowd_->requestMoveTarget(record.crowdIndex, ref, &onMesh.x);
}

void Navigation::slideTarget(AgentRecord& record, CrowdAgent& crowdAgent) {
    // A small move of the destination: move the end of the planned corridor along the mesh
    // instead of planning a new path.
    const Vector3 wanted = record.agent->destination_ + Vector3{0.0f, heightBias_, 0.0f};
    if (!crowdAgent.corridor.moveTargetPosition(&wanted.x, query_.get(), &crowd_->filter())) {
        return;
    }
    dtVcopy(crowdAgent.targetPos, crowdAgent.corridor.getTarget());
    crowdAgent.targetRef = crowdAgent.corridor.getLastPoly();
    record.target = toVector(crowdAgent.targetPos);
    record.requested = record.agent->destination_;
}

void Navigation::halt(AgentRecord& record) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(record.crowdIndex, zero);
    record.moving = false;
}

void Navigation::applyParameters(const AgentRecord& record, const CrowdAgent& crowdAgent,
                                 Level level, float maxSpeed) {
    const dtCrowdAgentParams p = agentParameters(*record.agent, level, maxSpeed);
    const dtCrowdAgentParams& q = crowdAgent.params;
    if (p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags ||
        p.obstacleAvoidanceType != q.obstacleAvoidanceType || p.radius != q.radius ||
        p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
        p.collisionQueryRange != q.collisionQueryRange ||
        p.separationWeight != q.separationWeight) {
        crowd_->updateAgentParameters(record.crowdIndex, p);
    }
}

Vector3 Navigation::liveTarget(const AgentRecord& record) const {
    // The mesh point of the last request, moved along with the destination since then.
    return record.target + (record.agent->destination_ - record.requested);
}

float Navigation::pathRemaining(const CrowdAgent& crowdAgent, const Vector3& target) const {
    // Along the corners the crowd planned (the last one, when it is the path's end, replaced by
    // the live target), then straight on to the target.
    Vector3 from = toVector(crowdAgent.npos);
    float length = 0.0f;
    int corners = crowdAgent.ncorners;
    if (corners > 0 && (crowdAgent.cornerFlags[corners - 1] & DT_STRAIGHTPATH_END)) --corners;
    for (int i = 0; i < corners; ++i) {
        const Vector3 corner = toVector(&crowdAgent.cornerVerts[i * 3]);
        length += groundDistance(from, corner);
        from = corner;
    }
    return length + groundDistance(from, target);
}

void Navigation::prefetchAhead(size_t slot, size_t end) const {
    // Agents' records lie apart in memory, in the crowd and in the scene: those of the agent a
    // few slots on are fetched while this one is worked on.
    const size_t ahead = slot + RECORD_PREFETCH_AHEAD;
    if (ahead >= end) return;
    const AgentRecord& r = agents_[ahead];
    __builtin_prefetch(r.agent);
    // (Of one that will not steer, the loops read no crowd record.)
    if (r.crowdIndex >= 0 && crowd_->steersAtNextUpdate(r.crowdIndex))
        crowd_->prefetch(r.crowdIndex);
}

void Navigation::gatherMove(size_t slot, bool anyObstacle) {
    // What the end of the frame needs of the crowd's outcome, into one small record.
    const AgentRecord& r = agents_[slot];
    Move& m = moves_[slot];
    m.walking = false;
    m.nearObstacle = false;
    if (r.crowdIndex < 0 || !r.walking) return;
    const Crowd::Outcome& o = crowd_->outcome(r.crowdIndex);
    m.walking = true;
    m.position = {o.x, o.y, o.z};
    m.velX = o.velX;
    m.velZ = o.velZ;
    m.angularSpeed = r.angularSpeed;
    // (Every standing obstacle is a member that does not walk; the pushing looks closer.)
    m.nearObstacle = anyObstacle && o.besideStill;
}

void Navigation::pushOutOfObstacles(size_t slot) {
    CrowdAgent* a = crowd_->editableAgent(agents_[slot].crowdIndex);
    for (int j = 0; j < a->nneis; ++j) {
        const int other = a->neis[j];
        if (!isObstacle_[static_cast<size_t>(other)]) continue;
        const CrowdAgent* o = crowd_->agent(other);
        const float reach = a->params.radius + o->params.radius;
        float dx = a->npos[0] - o->npos[0], dz = a->npos[2] - o->npos[2];
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d >= reach) continue;
        if (d < 1e-4f) {
            dx = 1.0f;
            dz = 0.0f;
        } else {
            dx /= d;
            dz /= d;
        }
        const float outside[3] = {o->npos[0] + dx * reach, a->npos[1], o->npos[2] + dz * reach};
        a->corridor.movePosition(outside, query_.get(), &crowd_->filter());
        dtVcopy(a->npos, a->corridor.getPos());
    }
    moves_[slot].position = toVector(a->npos);
}

void Navigation::writeBack(float dt) {
    // Each walker's move is gathered and its object written on the threads: the object and
    // the ones below it are its own, and of the parent the walkers share only world values are
    // read, worked out beforehand. Walkers under any other parent, and the few with a standing
    // obstacle among their neighbours (pushed out of it with the one mesh query), are done
    // after, in turn; pushing moves only the walker pushed.
    const size_t count = agents_.size();
    moves_.resize(count);
    size_t first = 0;
    while (first < count && (agents_[first].crowdIndex < 0 || !agents_[first].walking))
        ++first;
    if (first == count) return;
    const Transform& firstTransform = *agents_[first].transform;
    const GameObject* shared = firstTransform.parent();
    if (shared != nullptr) {
        shared->transform().position();
        shared->transform().rotation();
        shared->transform().lossyScale();
    }
    // A kept world value marks every parent above as having kept values below it (the write
    // of one walker then leaves them as they are).
    firstTransform.position();
    firstTransform.rotation();
    deferred_.assign(count, 0);
    const bool anyObstacle = !obstacles_.empty();
    world_.workers().run(count, [this, dt, shared, anyObstacle](size_t begin, size_t end, int) {
        TurnLimit limit;
        for (size_t k = begin; k < end; ++k) {
            // The objects lie apart in memory: the ones a few agents on are fetched meanwhile.
            if (k + PREFETCH_AHEAD < end) agents_[k + PREFETCH_AHEAD].transform->prefetch();
            gatherMove(k, anyObstacle);
            if (!moves_[k].walking) continue;
            if (moves_[k].nearObstacle || agents_[k].transform->parent() != shared) {
                deferred_[k] = 1;
                continue;
            }
            writeMove(k, dt, limit);
        }
    });
    TurnLimit limit;
    for (size_t k = 0; k < count; ++k) {
        if (!deferred_[k]) continue;
        if (moves_[k].nearObstacle) pushOutOfObstacles(k);
        writeMove(k, dt, limit);
    }
}

void Navigation::writeMove(size_t slot, float dt, TurnLimit& limit) {
    // Turns are worked out on ground directions, without angles: the sine and cosine of the
    // largest turn this frame are computed once per turning speed.
    const Move& m = moves_[slot];
    Transform& t = *agents_[slot].transform;
    t.setPosition({m.position.x, m.position.y - heightBias_, m.position.z});
    const Vector3 motion{m.velX, 0.0f, m.velZ};
    const float speedSqr = lengthSquared(motion);
    if (speedSqr < STILL_SPEED * STILL_SPEED) return;
    const Vector3 wanted = motion / std::sqrt(speedSqr);
    Vector3 facing = t.forward();
    facing.y = 0.0f;
    const float facingSqr = lengthSquared(facing);
    if (m.angularSpeed != limit.turnSpeed) {
        limit.turnSpeed = m.angularSpeed;
        const float maxTurn = std::min(m.angularSpeed * dt, 180.0f) * DEG2RAD;
        limit.maxCos = std::cos(maxTurn);
        limit.maxSin = std::sin(maxTurn);
    }
    if (facingSqr < 1e-12f) {
        t.setRotation(yawTo(wanted));  // facing straight up or down: no heading to turn from
        return;
    }
    facing /= std::sqrt(facingSqr);
    const float cosine = glm::dot(facing, wanted);
    // The sine of the turn, positive from +z toward +x (as headings grow).
    const float sine = wanted.x * facing.z - wanted.z * facing.x;
    if (cosine > 0.0f && std::abs(sine) < FACING_TOLERANCE_SINE) return;
    if (cosine >= limit.maxCos) {
        t.setRotation(yawTo(wanted));
        return;
    }
    // As far as the turning speed allows, the short way round (half a turn goes up).
    const float s = sine >= 0.0f ? limit.maxSin : -limit.maxSin;
    const Vector3 turned{facing.x * limit.maxCos + facing.z * s, 0.0f,
                         facing.z * limit.maxCos - facing.x * s};
    t.setRotation(yawTo(glm::normalize(turned)));
}

}  // namespace engine
