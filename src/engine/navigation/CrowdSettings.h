#pragma once
// How much work the crowd spends on each agent. The crowd's cost grows with avoidance quality,
// the neighbour range and every new move request; an agent far from its destination needs
// little of each, one about to arrive needs them all. Agents are sorted into detail levels by
// their ground distance to the destination each frame.
//
// Measured (bench/crowd, one core, agents of radius 0.5 chasing points around a target moving
// at 5 units/s, whole engine frame): the defaults cost about 0.05, 0.27, 0.6 and 1.3 ms a frame
// for 100, 500, 1000 and 2000 agents; stock() about 0.22, 0.83, 2.0 and 4.4 ms, and lets that
// crowd press agents fully into each other.

#include <cstdint>
#include <limits>

namespace engine {

// Velocity sampling when steering around neighbours (the library demo's presets). Without
// avoidance an agent steers straight and relies on the crowd's collision pass alone.
enum class AvoidanceQuality : uint8_t { NONE, LOW, MEDIUM, GOOD, HIGH };

struct CrowdDetailLevel {
    float upToDistance;  // agents nearer to their destination than this use the level, units
    AvoidanceQuality avoidance;
    bool optimizeVisibility;  // shortcut corners the agent can see (a ray cast a frame)
    // Range searched for neighbours and walls, agent radii; never less than the agent's radius
    // plus maxAgentRadius plus 0.25, so that no neighbour is first seen overlapping.
    float collisionQueryRadii;
    // Look for neighbours and steer every other frame, in turns, keeping in between the way
    // wanted and the neighbours still within range (one that comes into range is seen a frame
    // late); the agent still moves and is pushed every frame. In a packed crowd of thousands
    // the search and the steering are about a third of the frame, and change little from one
    // frame to the next for an agent far from its destination.
    bool steersInTurns;
};

struct CrowdSettings {
    // --- Threads ---
    // Threads of the world's pool, which shares the crowd's per-agent work each frame (and the
    // physics shapes), the game's own included; 0: WorkerPool::defaultThreads(), one per core up
    // to a few. Agents move the same whatever the number.
    int workerThreads = 0;

    // --- Capacity ---
    int initialCapacity = 256;  // agents and obstacles before the crowd doubles its size
    // The usual largest agent radius: new members are placed on the mesh within a few of these,
    // and every neighbour range reaches at least this far past an agent's own radius. Larger
    // agents still work.
    float maxAgentRadius = 0.5f;  // world units

    // --- Detail levels, nearest first; agents beyond the last use it too ---
    CrowdDetailLevel nearLevel{6.0f, AvoidanceQuality::LOW, true, 3.0f, false};
    CrowdDetailLevel middleLevel{15.0f, AvoidanceQuality::NONE, true, 2.5f, true};
    CrowdDetailLevel farLevel{std::numeric_limits<float>::infinity(), AvoidanceQuality::NONE, false,
                              2.5f, true};

    // --- Neighbours ---
    float separationWeight = 1.0f;  // push away from near neighbours while walking
    // An agent right behind another that walks its way keeps to that one's pace instead of
    // pushing into it (a few multiplications a neighbour, against about 1 us for low avoidance).
    // Without it a crowd heading for one point presses together until the crowd's soft
    // collisions let agents overlap.
    bool keepPace = true;
    bool optimizeTopology = true;  // re-plan the corridor locally every half second

    // --- Following a moving destination ---
    // An agent re-plans its path when the destination moved more than this fraction of the
    // distance between them (at least retargetMinimum units); smaller moves of a destination
    // near the agent slide the end of its path along instead (cheap), far ones wait.
    float retargetFraction = 0.1f;
    float retargetMinimum = 0.1f;  // world units
    // Re-plans a frame for agents beyond the near level; the rest wait for later frames, in
    // turn. Near agents re-plan whenever they need to.
    int farRetargetsPerFrame = 32;

    // The library demo's settings for every agent: high avoidance, visibility and topology
    // optimisation, a neighbour range of 12 radii, separation 2, and a new path for every
    // destination change.
    static CrowdSettings stock() {
        CrowdSettings s;
        const CrowdDetailLevel all{std::numeric_limits<float>::infinity(), AvoidanceQuality::HIGH,
                                   true, 12.0f, false};
        s.nearLevel = s.middleLevel = s.farLevel = all;
        s.separationWeight = 2.0f;
        s.keepPace = false;
        s.retargetFraction = 0.0f;
        s.retargetMinimum = 0.0f;
        s.farRetargetsPerFrame = std::numeric_limits<int>::max();
        return s;
    }
};

}  // namespace engine
