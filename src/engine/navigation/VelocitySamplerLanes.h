#pragma once
// The velocity sampler's candidate scoring, as its lanes see it: the obstacles prepared once
// per sampling, the pattern, and the scoring routines for four and for eight lanes.

#include <DetourObstacleAvoidance.h>

namespace engine::sampling {

constexpr int MAX_CIRCLES = 6;
constexpr int MAX_SEGMENTS = 8;
constexpr int MAX_PATTERN = DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1;
constexpr int WIDEST = 8;  // lanes
constexpr int PADDED_PATTERN = (MAX_PATTERN + WIDEST - 1) / WIDEST * WIDEST;

// A circle as every candidate meets it.
struct Circle {
    float sx, sz;      // from the agent to the circle
    float c;           // squared distance less the squared sum of radii
    float velX, velZ;  // the circle's velocity
    float dpX, dpZ;    // toward the circle (normalised in three dimensions)
    float npX, npZ;    // the side to pass it on
};

struct Segment {
    bool touch;
    float normX, normZ;  // touching: the side that moves away from the wall
    float dirX, dirZ;    // along the segment
    float wX, wZ;        // from the segment's start to the agent
    float along;         // the agent's cross product with the segment: t times the denominator
};

struct Inputs {
    Circle circles[MAX_CIRCLES];
    Segment segments[MAX_SEGMENTS];
    int circleCount, segmentCount;
    // The pattern, padded with zeros to whole groups of lanes.
    alignas(32) float patX[PADDED_PATTERN];
    alignas(32) float patZ[PADDED_PATTERN];
    int patternCount;
    float dvelX, dvelZ, velX, velZ;
    float invVmax, limit;  // limit: the squared speed no candidate may exceed
    float cr, resX, resZ;  // the first depth's pattern radius and centre
    int depth;
    float weightDesVel, weightCurVel, weightSide, weightToi, horizTime, invHorizTime;
};

// The best velocity after every depth of refinement, into bestX, bestZ.
void scoreFour(const Inputs& in, float& bestX, float& bestZ);
void scoreEight(const Inputs& in, float& bestX, float& bestZ);

}  // namespace engine::sampling
