#pragma once
// The collision passes' step for one group of members, for any lane width L (Lanes.h): each lane
// sums its member's pushes from its neighbours in their order. Without branches on the contact,
// which in a packed crowd is a coin toss: a neighbour out of reach pushes by nothing. Included by
// the four-lane and the eight-lane units only.

#include <algorithm>
#include <cstddef>

#include "engine/navigation/CrowdCollisions.h"

namespace engine::collisions {

constexpr float RESOLVE_FACTOR = 0.7f;     // of the overlap, each pass
constexpr float MIN_SEPARATION = 0.0001f;  // units: members nearer are on top of each other
constexpr float ON_TOP_PUSH = 0.01f;       // of the desired velocity, for members on top

template <class L>
void moveLanes(const Pass& pass, size_t first, float* nextX, float* nextZ, float* nextRadius) {
    using V = typename L::V;
    constexpr int N = L::N;
    const V half = L::set1(0.5f), softening = L::set1(RESOLVE_FACTOR);
    const V one = L::set1(1.0f), tiny = L::set1(MIN_SEPARATION), enough = L::set1(0.0001f);
    size_t member[N];
    const float* rows[N];
    for (int i = 0; i < N; ++i) {
        member[i] = std::min(first + static_cast<size_t>(i), pass.count - 1);
        rows[i] = &pass.spots[member[i]].x;
    }
    V atX, atZ, atRadius;
    L::columns3(rows, atX, atZ, atRadius);
    V dispX = L::zero(), dispZ = L::zero(), w = L::zero();
    for (int j = 0; j < DT_CROWDAGENT_MAX_NEIGHBOURS; ++j) {
        size_t other[N];
        for (int i = 0; i < N; ++i) {
            other[i] = static_cast<size_t>(pass.bodies[member[i]].neighbours[j]);
            rows[i] = &pass.spots[other[i]].x;
        }
        V bx, bz, br;
        L::columns3(rows, bx, bz, br);
        const V dx = L::sub(atX, bx);
        const V dz = L::sub(atZ, bz);
        const V reach = L::add(atRadius, br);
        const V distSqr = L::add(L::mul(dx, dx), L::mul(dz, dz));
        const V touches = L::le(distSqr, L::mul(reach, reach));
        const V dist = L::sqrt(distSqr);
        // Each of the two moves half the way out, softened.
        const V out = L::mul(
            L::mul(L::div(one, L::max(tiny, dist)), L::mul(L::sub(reach, dist), half)), softening);
        const V pen = L::and_(touches, out);
        V pushX = L::mul(dx, pen), pushZ = L::mul(dz, pen);
        const int onTop = L::mask(L::and_(touches, L::lt(dist, tiny)));
        if (onTop != 0) {
            // On top of each other (rare): part in directions that differ for the two.
            alignas(32) float x[N], z[N];
            L::store(x, pushX);
            L::store(z, pushZ);
            for (int i = 0; i < N; ++i) {
                if ((onTop & (1 << i)) == 0) continue;
                const Body& a = pass.bodies[member[i]];
                const float side = pass.indexOf[member[i]] > pass.indexOf[other[i]] ? 1.0f : -1.0f;
                x[i] = -side * a.steerZ * ON_TOP_PUSH;
                z[i] = side * a.steerX * ON_TOP_PUSH;
            }
            pushX = L::load(x);
            pushZ = L::load(z);
        }
        dispX = L::add(dispX, pushX);
        dispZ = L::add(dispZ, pushZ);
        w = L::add(w, L::and_(touches, one));
    }
    const V pushed = L::gt(w, enough);
    dispX = L::select(pushed, L::div(dispX, w), dispX);
    dispZ = L::select(pushed, L::div(dispZ, w), dispZ);
    L::store(nextX, L::add(atX, dispX));
    L::store(nextZ, L::add(atZ, dispZ));
    L::store(nextRadius, atRadius);
}

}  // namespace engine::collisions
