#pragma once
// The world's navigation: the navigation mesh baked from the scene and one Crowd holding
// every enabled NavMeshAgent and NavMeshObstacle.
//
// Each frame, after update and routines (ORDER 200), frameStep:
//   1. moves each obstacle in the crowd to its object's position;
//   2. decides each agent's work: arrival (stand once within the stopping distance), braking,
//      pace behind walkers ahead, detail level by distance to the destination, and whether to
//      re-plan its path or slide its end along;
//   3. updates the crowd (steering, avoidance, collisions between agents, moves on the mesh);
//   4. keeps agents out of obstacles, then writes each agent's position to its object and
//      turns the object toward its motion on the ground plane.
// Nothing moves while the time scale is 0. Game code may enable, disable and destroy agents and
// set destinations in any hook; the crowd reads them at the next frameStep.
//
// Cost: see CrowdSettings; about linear in the number of agents. The crowd starts with room
// for CrowdSettings::initialCapacity members and doubles (re-created, members kept with their
// position, velocity and destination) whenever one more joins.

#include <memory>
#include <optional>
#include <vector>

#include "engine/World.h"
#include "engine/navigation/CrowdSettings.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshBuildInput.h"

struct dtCrowdAgentParams;

namespace engine {

class Crowd;
struct CrowdAgent;
class NavMeshAgent;
class NavMeshObstacle;
class Transform;

class Navigation final : public EngineSystem {
  public:
    static constexpr int ORDER = 200;

    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // --- Navigation mesh ---
    // Bakes a new mesh and re-creates the crowd on it; members move to the nearest point of the
    // new mesh and keep their destinations. On failure (logged, false) the old mesh stays.
    bool buildNavMesh(const NavMeshBuildInput& input);
    bool hasNavMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygonCount_; }
    // The nearest point of the mesh to `point` (searched a few units around it, wider when
    // nothing is near); empty without a mesh or when nothing is within about 30 units.
    std::optional<Vector3> nearestPoint(const Vector3& point) const;

    // --- Crowd ---
    const CrowdSettings& crowdSettings() const { return settings_; }
    // Re-creates the crowd with new settings, keeping every member.
    void setCrowdSettings(const CrowdSettings& settings);
    int workerThreads() const;  // threads sharing the crowd's work, this one included
    size_t agentCount() const { return agents_.size(); }  // enabled agents
    size_t obstacleCount() const { return obstacles_.size(); }
    // Members the crowd holds before it grows (doubling, as far as memory allows: each place
    // keeps a corridor of 256 polygons, about 1.7 KB with the rest of its record).
    int capacity() const { return capacity_; }

    // --- Frame ---
    void frameStep(double dt) override;

  private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    struct AgentRecord {
        NavMeshAgent* agent = nullptr;
        Transform* transform = nullptr;  // the agent's object's
        int crowdIndex = -1;             // -1: not in the crowd (no mesh, or none near)
        bool moving = false;             // the crowd has a move target (false: braking to stand)
        bool hasTarget = false;          // requested and target below are valid
        // In the crowd and on the mesh: a member's walking state is set when it joins the
        // crowd and kept here, so that asking needs no look at its crowd record.
        bool walking = false;
        Vector3 requested{0.0f};  // destination given to the crowd last, as the game set it
        Vector3 target{0.0f};     // its nearest point of the mesh
        // Degrees a second, as the agent's settings give it this frame (read with its speed,
        // so that the write-back need not look at the agent again).
        float angularSpeed = 0.0f;
    };
    // What the end of a frame needs of an agent's crowd record, gathered after the crowd moved.
    struct Move {
        Vector3 position{0.0f};  // on the mesh
        float velX = 0.0f, velZ = 0.0f;
        float angularSpeed = 0.0f;
        bool walking = false;       // in the crowd and on the mesh
        bool nearObstacle = false;  // a standing obstacle among its neighbours
    };
    struct ObstacleRecord {
        NavMeshObstacle* obstacle = nullptr;
        int crowdIndex = -1;
        Vector3 lastPosition{0.0f};
    };
    enum class Level : uint8_t { STANDING, CLOSE, MIDDLE, DISTANT };  // detail levels

    // --- Membership (called by the components) ---
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    void join(NavMeshObstacle& obstacle);
    void leave(NavMeshObstacle& obstacle);
    bool warp(NavMeshAgent& agent, const Vector3& position);
    Vector3 velocity(const NavMeshAgent& agent) const;
    float remainingDistance(const NavMeshAgent& agent) const;
    bool isOnNavMesh(const NavMeshAgent& agent) const;
    bool isInCrowd(const NavMeshObstacle& obstacle) const;

    // --- Crowd upkeep ---
    void createCrowd(int capacity);
    void recreateCrowd(int capacity);
    int addToCrowd(const Vector3& onMesh, const dtCrowdAgentParams& params);
    void placeAgent(AgentRecord& record, const Vector3& groundPosition);
    void placeObstacle(ObstacleRecord& record, const Vector3& groundPosition);
    void removeFromCrowd(int crowdIndex);
    dtCrowdAgentParams agentParameters(const NavMeshAgent& agent, Level level,
                                       float maxSpeed) const;
    dtCrowdAgentParams obstacleParameters(const NavMeshObstacle& obstacle) const;

    // --- Frame steps ---
    void moveObstacles(float dt);
    void prepareAgents();
    enum class Prepared : uint8_t { READY, NEEDS_PLANNING, DENIED };
    // Readies an agent's crowd record for the frame. Without a budget of far re-plans (on the
    // worker threads) it stops short of anything that plans on the mesh: NEEDS_PLANNING, and
    // nothing changed. With one it does everything; DENIED when a far re-plan had to wait.
    // An agent that walks on keeps to the pace of those it follows (keepPace).
    Prepared prepareAgent(AgentRecord& record, CrowdAgent& crowdAgent, int* retargetBudget);
    void retarget(AgentRecord& record, const CrowdAgent& crowdAgent);
    void slideTarget(AgentRecord& record, CrowdAgent& crowdAgent);
    void halt(AgentRecord& record);
    void applyParameters(const AgentRecord& record, const CrowdAgent& crowdAgent, Level level,
                         float maxSpeed);
    Level levelFor(float distance) const;
    float followingPace(const CrowdAgent& crowdAgent, float speed) const;
    float pathRemaining(const CrowdAgent& crowdAgent, const Vector3& target) const;
    Vector3 liveTarget(const AgentRecord& record) const;
    void prefetchAhead(size_t slot, size_t end) const;
    void gatherMove(size_t slot, bool anyObstacle);
    void pushOutOfObstacles(size_t slot);
    void writeBack(float dt);
    // The largest turn a frame at one turning speed, kept while the speed stays the same.
    struct TurnLimit {
        float turnSpeed = -1.0f;
        float maxCos = 1.0f, maxSin = 0.0f;
    };
    void writeMove(size_t slot, float dt, TurnLimit& limit);

    CrowdSettings settings_;
    DetourNavMeshPtr mesh_;
    DetourQueryPtr query_;
    World& world_;
    std::unique_ptr<Crowd> crowd_;
    int polygonCount_ = 0;
    float heightBias_ = 0.0f;  // mesh surface above the ground, world units
    int capacity_ = 0;
    std::vector<AgentRecord> agents_;
    std::vector<ObstacleRecord> obstacles_;
    std::vector<uint8_t> isObstacle_;  // by crowd index
    std::vector<Move> moves_;          // by agent slot: gathered as the crowd's update ends
    std::vector<uint8_t> planning_;    // by agent slot: needs a path on the mesh this frame
    std::vector<uint8_t> deferred_;    // by agent slot: written after the shared loop
    size_t retargetCursor_ = 0;        // where far agents' re-plans resume next frame
};

}  // namespace engine
