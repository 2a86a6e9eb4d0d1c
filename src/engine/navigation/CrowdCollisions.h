#pragma once
// The crowd's collision passes as their lanes see them: each pass moves every walker out of the
// neighbours it touches, from where the pass before left them all. Routines for four and for
// eight lanes (one member a lane) give the same positions to the bit.

#include <DetourCrowd.h>

#include <cstddef>

namespace engine::collisions {

// A member as the passes see it. (Where it stands apart from the rest, so that neighbours read
// few cache lines; a spot is read with the float after it.)
struct Spot {
    float x, z, radius;
};
struct Body {
    float steerX, steerZ;  // desired velocity
    // Active positions (none for members that are not walking: only walkers are pushed); past a
    // member's neighbours, the spot far from all.
    int neighbours[DT_CROWDAGENT_MAX_NEIGHBOURS];
};

struct Pass {
    const Spot* spots;   // by active position, then the spot far from all and room after it
    const Body* bodies;  // by active position
    const int* indexOf;  // by active position: the member's index (members on top part by it)
    size_t count;        // members
};

constexpr size_t WIDEST = 8;  // lanes

// Where the members at active positions [first, first + lanes) go in this pass, into x, z and
// radius (WIDEST long, aligned to 32 bytes; lanes past the members repeat the last).
using MoveGroup = void (*)(const Pass& pass, size_t first, float* x, float* z, float* radius);
void moveFour(const Pass& pass, size_t first, float* x, float* z, float* radius);
void moveEight(const Pass& pass, size_t first, float* x, float* z, float* radius);

struct Mover {
    MoveGroup move;
    size_t lanes;
};
// The widest routine this processor runs.
Mover widestMover();

}  // namespace engine::collisions
