#pragma once
// Velocity sampling for local avoidance: Detour's adaptive sampling
// (dtObstacleAvoidanceQuery::sampleVelocityAdaptive), giving the same new velocity to the bit,
// at a fraction of its cost.
//
// Detour scores one candidate velocity at a time against every obstacle. Here eight
// candidates are scored at once in AVX lanes (four in SSE lanes on processors without AVX),
// each with the same floating-point operations in the same order as Detour's, and the
// candidates are then taken in Detour's order: the first of the lowest penalty wins, and a
// candidate Detour gives up on early (its time of impact already makes it worse than the best
// so far) is passed over in the same way. The obstacles come packed, so that the agent's
// neighbours are read from a compact array rather than from their records.
//
// Odd numbers of divisions only (every preset of the game's): with an even number, Detour's
// pattern holds one sample it never sets, read from whatever its memory held.
//
// Cost: per sampling, (pattern size x depth) candidates times (circles + segments), eight at a
// time.

#include <DetourObstacleAvoidance.h>

namespace engine {

namespace sampling {
struct Inputs;
}

// A neighbour to avoid: where it stands, its radius, its velocity and its desired velocity on
// the ground. (One to a cache line's half, so that one read fetches it whole.)
struct alignas(32) AvoidedCircle {
    float x, y, z;
    float radius;
    float velX, velZ;
    float steerX, steerZ;
};

// A wall segment to avoid, on the ground: from (px, pz) to (qx, qz).
struct AvoidedSegment {
    float px, pz, qx, qz;
};

class VelocitySampler {
  public:
    // Detour's default avoidance parameters (its crowd's, for every avoidance type).
    static dtObstacleAvoidanceParams detourDefaults();

    // Obstacles beyond these are ignored (the crowd's own limits: neighbours, wall segments).
    static constexpr int MAX_CIRCLES = 6;
    static constexpr int MAX_SEGMENTS = 8;

    VelocitySampler();
    // Candidates are scored `lanes` at a time: 8 where the processor has AVX, else 4.
    explicit VelocitySampler(const dtObstacleAvoidanceParams& params, int lanes = 8);

    const dtObstacleAvoidanceParams& params() const { return params_; }

    // The velocity that best avoids the obstacles for an agent at `pos` (x, y, z) of `radius`
    // moving at `vel` that wants `dvel` (both x, y, z; only x and z count), at most `maxSpeed`,
    // into `nvel` (x, 0, z).
    void sample(const float* pos, float radius, float maxSpeed, const float* vel, const float* dvel,
                const AvoidedCircle* circles, int circleCount, const AvoidedSegment* segments,
                int segmentCount, float* nvel) const;

  private:
    dtObstacleAvoidanceParams params_{};
    int divisions_ = 1, rings_ = 1;
    // The turn between two samples of a ring, and half of it.
    float cosTurn_ = 1.0f, sinTurn_ = 0.0f;
    float cosHalfTurn_ = 1.0f, sinHalfTurn_ = 0.0f;
    float invHorizTime_ = 1.0f;
    void (*score_)(const sampling::Inputs&, float&, float&) = nullptr;
};

}  // namespace engine
