#pragma once
// How much work the crowd spends on each agent. DetourCrowd's cost grows with avoidance quality,
// the neighbour range and every new move request; an agent far from its destination needs
// little of each, one about to arrive needs them all. Agents are sorted into detail levels by
// their ground distance to the destination each frame.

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
};

struct CrowdSettings {
    // --- Capacity ---
    int initialCapacity = 256;    // agents and obstacles before the crowd doubles its size
    float maxAgentRadius = 1.0f;  // world units; larger radii are clamped to it

    // --- Detail levels, nearest first; agents beyond the last use it too ---
    CrowdDetailLevel nearLevel{6.0f, AvoidanceQuality::GOOD, true};
    CrowdDetailLevel middleLevel{15.0f, AvoidanceQuality::LOW, true};
    CrowdDetailLevel farLevel{std::numeric_limits<float>::infinity(), AvoidanceQuality::NONE,
                              false};

    // --- Neighbours ---
    float collisionQueryRadii = 4.0f;  // range searched for neighbours and walls, agent radii
    float separationWeight = 1.0f;     // push away from near neighbours while walking
    bool optimizeTopology = true;      // re-plan the corridor locally every half second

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
    // optimisation, a neighbour range of 12 radii, and a new path for every destination change.
    static CrowdSettings stock() {
        CrowdSettings s;
        const CrowdDetailLevel all{std::numeric_limits<float>::infinity(), AvoidanceQuality::HIGH,
                                   true};
        s.nearLevel = s.middleLevel = s.farLevel = all;
        s.collisionQueryRadii = 12.0f;
        s.separationWeight = 2.0f;
        s.retargetFraction = 0.0f;
        s.retargetMinimum = 0.0f;
        s.farRetargetsPerFrame = std::numeric_limits<int>::max();
        return s;
    }
};

}  // namespace engine
