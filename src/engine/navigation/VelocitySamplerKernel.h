#pragma once
// The velocity sampler's scoring of candidates, written once for any width of lanes. Included
// by the unit of each width only, after the options of that unit's instruction set; L (local
// to that unit, so that each instantiation stays in it) gives the lane type V, the width N and
// the operations on lanes.
//
// Every lane takes the same floating-point operations in the same order as Detour's scalar
// code for one candidate, so that each penalty is the same to the bit.

#include <cfloat>

#include "engine/navigation/VelocitySamplerLanes.h"

namespace engine::sampling {

template <class L>
void scoreLanes(const Inputs& in, float& bestXOut, float& bestZOut) {
    using V = typename L::V;
    constexpr int N = L::N;
    const V zero = L::zero(), one = L::set1(1.0f), two = L::set1(2.0f), half = L::set1(0.5f);
    const V signBit = L::set1(-0.0f), tenth = L::set1(0.1f);
    const V notMoving = L::set1(0.0001f), parallel = L::set1(1e-6f);
    const V almostNothing = L::set1(-FLT_EPSILON);
    const V dvelX = L::set1(in.dvelX), dvelZ = L::set1(in.dvelZ);
    const V velX = L::set1(in.velX), velZ = L::set1(in.velZ);
    const V invV = L::set1(in.invVmax), limit = L::set1(in.limit);
    const V weightDes = L::set1(in.weightDesVel), weightCur = L::set1(in.weightCurVel);
    const V weightSide = L::set1(in.weightSide), weightToi = L::set1(in.weightToi);
    const V horizon = L::set1(in.horizTime), invHorizon = L::set1(in.invHorizTime);
    const V circleCount = L::set1(static_cast<float>(in.circleCount));

    float cr = in.cr, resX = in.resX, resZ = in.resZ;
    for (int k = 0; k < in.depth; ++k) {
        const V res0 = L::set1(resX), res2 = L::set1(resZ), radius = L::set1(cr);
        float minPenalty = FLT_MAX, bestX = 0.0f, bestZ = 0.0f;
        for (int g = 0; g < in.patternCount; g += N) {
            const V vx = L::add(res0, L::mul(L::load(&in.patX[g]), radius));
            const V vz = L::add(res2, L::mul(L::load(&in.patZ[g]), radius));
            // Lanes past the pattern, and candidates faster than the agent goes, are not taken.
            const int lanes = in.patternCount - g < N ? in.patternCount - g : N;
            unsigned live = static_cast<unsigned>(
                                L::mask(L::ngt(L::add(L::mul(vx, vx), L::mul(vz, vz)), limit))) &
                            ((1u << lanes) - 1u);
            if (live == 0) continue;
            // Straying from the desired and the current velocities.
            V dx = L::sub(dvelX, vx), dz = L::sub(dvelZ, vz);
            const V vpen =
                L::mul(weightDes, L::mul(L::sqrt(L::add(L::mul(dx, dx), L::mul(dz, dz))), invV));
            dx = L::sub(velX, vx);
            dz = L::sub(velZ, vz);
            const V vcpen =
                L::mul(weightCur, L::mul(L::sqrt(L::add(L::mul(dx, dx), L::mul(dz, dz))), invV));
            // The nearest time of impact, and the side of each circle passed.
            V tmin = horizon, side = zero;
            const V twiceX = L::sub(L::mul(vx, two), velX);
            const V twiceZ = L::sub(L::mul(vz, two), velZ);
            for (int i = 0; i < in.circleCount; ++i) {
                const Circle& c = in.circles[i];
                // Relative to the circle, each of the two taking half the avoidance.
                const V abX = L::sub(twiceX, L::set1(c.velX));
                const V abZ = L::sub(twiceZ, L::set1(c.velZ));
                const V toward = L::add(
                    L::mul(L::add(L::mul(L::set1(c.dpX), abX), L::mul(L::set1(c.dpZ), abZ)), half),
                    half);
                const V across =
                    L::mul(L::add(L::mul(L::set1(c.npX), abX), L::mul(L::set1(c.npZ), abZ)), two);
                V s = L::select(L::lt(toward, across), toward, across);
                s = L::select(L::gt(s, one), one, s);
                s = L::andnot(L::lt(s, zero), s);
                side = L::add(side, s);
                // The sweep of the agent's circle against this one.
                const V a = L::add(L::mul(abX, abX), L::mul(abZ, abZ));
                const V b = L::add(L::mul(abX, L::set1(c.sx)), L::mul(abZ, L::set1(c.sz)));
                const V d = L::sub(L::mul(b, b), L::mul(a, L::set1(c.c)));
                const V hit = L::andnot(L::lt(a, notMoving), L::nlt(d, zero));
                const V inverse = L::div(one, a);
                const V rd = L::sqrt(d);
                V enter = L::mul(L::sub(b, rd), inverse);
                const V leave = L::mul(L::add(b, rd), inverse);
                // Already overlapping: avoid more.
                const V overlap = L::and_(L::lt(enter, zero), L::gt(leave, zero));
                enter = L::select(overlap, L::mul(L::xor_(enter, signBit), half), enter);
                const V nearer = L::and_(hit, L::and_(L::ge(enter, zero), L::lt(enter, tmin)));
                tmin = L::select(nearer, enter, tmin);
            }
            for (int i = 0; i < in.segmentCount; ++i) {
                const Segment& w = in.segments[i];
                if (w.touch) {
                    // Against the wall at once, unless moving away from it.
                    const V away =
                        L::add(L::mul(L::set1(w.normX), vx), L::mul(L::set1(w.normZ), vz));
                    tmin = L::andnot(L::and_(L::nlt(away, zero), L::lt(zero, tmin)), tmin);
                    continue;
                }
                // Where the ray of the velocity crosses the segment; walls count half as near.
                const V dirX = L::set1(w.dirX), dirZ = L::set1(w.dirZ);
                const V den = L::sub(L::mul(vz, dirX), L::mul(vx, dirZ));
                V hit = L::nlt(L::andnot(signBit, den), parallel);
                const V inverse = L::div(one, den);
                const V t = L::mul(L::set1(w.along), inverse);
                const V u =
                    L::mul(L::sub(L::mul(vz, L::set1(w.wX)), L::mul(vx, L::set1(w.wZ))), inverse);
                hit = L::and_(hit, L::and_(L::nlt(t, zero), L::ngt(t, one)));
                hit = L::and_(hit, L::and_(L::nlt(u, zero), L::ngt(u, one)));
                const V time = L::mul(t, two);
                tmin = L::select(L::and_(hit, L::lt(time, tmin)), time, tmin);
            }
            if (in.circleCount > 0) side = L::div(side, circleCount);
            const V spen = L::mul(weightSide, side);
            const V tpen = L::mul(weightToi, L::div(one, L::add(tenth, L::mul(tmin, invHorizon))));
            const V penalty = L::add(L::add(L::add(vpen, vcpen), spen), tpen);
            // In order, the candidates that beat the best so far: Detour gives up on one whose
            // time of impact alone makes it no better, then keeps the first of the lowest.
            const auto better = [&](float best) {
                const V bestV = L::set1(best);
                const V threshold = L::mul(
                    L::sub(L::div(weightToi, L::sub(L::sub(bestV, vpen), vcpen)), tenth), horizon);
                const V kept = L::and_(L::ngt(L::sub(threshold, horizon), almostNothing),
                                       L::nlt(tmin, threshold));
                return static_cast<unsigned>(L::mask(L::and_(kept, L::lt(penalty, bestV))));
            };
            unsigned taken = live & better(minPenalty);
            if (taken == 0) continue;
            alignas(32) float penalties[N], candX[N], candZ[N];
            L::store(penalties, penalty);
            L::store(candX, vx);
            L::store(candZ, vz);
            while (taken != 0) {
                const int lane = __builtin_ctz(taken);
                minPenalty = penalties[lane];
                bestX = candX[lane];
                bestZ = candZ[lane];
                live &= ~((2u << lane) - 1u);
                taken = live & better(minPenalty);
            }
        }
        resX = bestX;
        resZ = bestZ;
        cr *= 0.5f;
    }
    bestXOut = resX;
    bestZOut = resZ;
}

}  // namespace engine::sampling
