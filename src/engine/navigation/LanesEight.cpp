// The crowd's routines in eight lanes, for processors with AVX (chosen at run time; the rest of
// the game keeps to the baseline instruction set): the velocity sampler's scoring, the
// neighbour search and the collision passes. GCC takes AVX for the whole unit; Clang for the
// functions defined below the includes (the library's declarations keep theirs).
#include "engine/navigation/ExactRounding.h"
#if !defined(__clang__)
#pragma GCC target("avx")
#endif

#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>
#include <immintrin.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#endif

#include "engine/navigation/CrowdCollisions.h"
#include "engine/navigation/CrowdCollisionsKernel.h"
#include "engine/navigation/CrowdNeighbours.h"
#include "engine/navigation/CrowdNeighboursKernel.h"
#include "engine/navigation/LanesEight.h"
#include "engine/navigation/NearestEight.h"
#include "engine/navigation/VelocitySamplerKernel.h"
#include "engine/navigation/VelocitySamplerLanes.h"

namespace engine {

void sampling::scoreEight(const Inputs& in, float& bestX, float& bestZ) {
    scoreLanes<lanes::Eight>(in, bestX, bestZ);
}

int neighbours::searchEight(const Grid& grid, const Seeker& self, int* out) {
    return searchLanes<lanes::Eight, NearestEight>(grid, self, out);
}

void collisions::moveEight(const Pass& pass, size_t first, float* x, float* z, float* radius) {
    moveLanes<lanes::Eight>(pass, first, x, z, radius);
}

}  // namespace engine

#if defined(__clang__)
#pragma clang attribute pop
#endif
