#include "engine/navigation/VelocitySampler.h"

#include <DetourCommon.h>
#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

// Every candidate must round exactly as Detour's scalar code does: a fused multiply-add would
// change the last bits of a penalty, and with them which candidate wins.
#ifdef __FMA__
#pragma GCC optimize("fp-contract=off")
#endif

namespace engine {

namespace {

constexpr float PI = 3.14159265f;  // Detour's own value of pi for the pattern
constexpr int LANES = 4;
constexpr int MAX_PATTERN = DT_MAX_PATTERN_DIVS * DT_MAX_PATTERN_RINGS + 1;
constexpr int PADDED_PATTERN = (MAX_PATTERN + LANES - 1) / LANES * LANES;
// An agent this close to a wall segment is taken to touch it, units.
constexpr float TOUCH_DISTANCE = 0.01f;

// A circle as every candidate meets it.
struct PreparedCircle {
    float sx, sz;      // from the agent to the circle
    float c;           // squared distance less the squared sum of radii
    float velX, velZ;  // the circle's velocity
    float dpX, dpZ;    // toward the circle (normalised in three dimensions)
    float npX, npZ;    // the side to pass it on
};

struct PreparedSegment {
    bool touch;
    float normX, normZ;  // touching: the side that moves away from the wall
    float dirX, dirZ;    // along the segment
    float wX, wZ;        // from the segment's start to the agent
    float along;         // the agent's cross product with the segment: t times the denominator
};

__m128 select(__m128 mask, __m128 a, __m128 b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

}  // namespace

VelocitySampler::VelocitySampler() : VelocitySampler(dtObstacleAvoidanceParams{}) {}

VelocitySampler::VelocitySampler(const dtObstacleAvoidanceParams& params) : params_(params) {
    divisions_ = std::clamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    rings_ = std::clamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    const float turn = (1.0f / static_cast<float>(divisions_)) * PI * 2.0f;
    cosTurn_ = std::cos(turn);
    sinTurn_ = std::sin(turn);
    cosHalfTurn_ = std::cos(turn * 0.5f);
    sinHalfTurn_ = std::sin(turn * 0.5f);
    invHorizTime_ = 1.0f / params.horizTime;
}

void VelocitySampler::sample(const float* pos, float radius, float maxSpeed, const float* vel,
                             const float* dvel, const AvoidedCircle* circles, int circleCount,
                             const AvoidedSegment* segments, int segmentCount, float* nvel) const {
    circleCount = std::clamp(circleCount, 0, MAX_CIRCLES);
    segmentCount = std::clamp(segmentCount, 0, MAX_SEGMENTS);

    PreparedCircle prepared[MAX_CIRCLES];
    for (int i = 0; i < circleCount; ++i) {
        const AvoidedCircle& o = circles[i];
        PreparedCircle& p = prepared[i];
        float dp[3] = {o.x - pos[0], o.y - pos[1], o.z - pos[2]};
        dtVnormalize(dp);
        const float dvX = o.steerX - dvel[0], dvZ = o.steerZ - dvel[2];
        const float area = dvX * dp[2] - dp[0] * dvZ;
        p.dpX = dp[0];
        p.dpZ = dp[2];
        if (area < 0.01f) {
            p.npX = -dp[2];
            p.npZ = dp[0];
        } else {
            p.npX = dp[2];
            p.npZ = -dp[0];
        }
        p.sx = o.x - pos[0];
        p.sz = o.z - pos[2];
        const float reach = radius + o.radius;
        p.c = (p.sx * p.sx + p.sz * p.sz) - reach * reach;
        p.velX = o.velX;
        p.velZ = o.velZ;
    }
    PreparedSegment walls[MAX_SEGMENTS];
    for (int i = 0; i < segmentCount; ++i) {
        const AvoidedSegment& s = segments[i];
        PreparedSegment& w = walls[i];
        const float p[3] = {s.px, 0.0f, s.pz}, q[3] = {s.qx, 0.0f, s.qz};
        float t = 0.0f;
        w.touch = dtDistancePtSegSqr2D(pos, p, q, t) < dtSqr(TOUCH_DISTANCE);
        w.dirX = s.qx - s.px;
        w.dirZ = s.qz - s.pz;
        w.normX = -w.dirZ;
        w.normZ = w.dirX;
        w.wX = pos[0] - s.px;
        w.wZ = pos[2] - s.pz;
        w.along = w.dirZ * w.wX - w.dirX * w.wZ;
    }

    const float invVmax = maxSpeed > 0.0f ? 1.0f / maxSpeed : FLT_MAX;

    // The pattern: a sample at zero, then rings of samples around the desired direction, each
    // ring turned by half a step from the one outside it.
    alignas(16) float patX[PADDED_PATTERN];
    alignas(16) float patZ[PADDED_PATTERN];
    float ddir[6] = {dvel[0], dvel[1], dvel[2], 0.0f, 0.0f, 0.0f};
    const float length = std::sqrt(ddir[0] * ddir[0] + ddir[2] * ddir[2]);
    if (length != 0.0f) {
        const float inverse = 1.0f / length;
        ddir[0] *= inverse;
        ddir[2] *= inverse;
    }
    ddir[3] = ddir[0] * cosHalfTurn_ - ddir[2] * sinHalfTurn_;
    ddir[5] = ddir[0] * sinHalfTurn_ + ddir[2] * cosHalfTurn_;
    int count = 0;
    patX[count] = 0.0f;
    patZ[count] = 0.0f;
    ++count;
    const float ca = cosTurn_, sa = sinTurn_;
    for (int j = 0; j < rings_; ++j) {
        const float r = static_cast<float>(rings_ - j) / static_cast<float>(rings_);
        patX[count] = ddir[(j % 2) * 3] * r;
        patZ[count] = ddir[(j % 2) * 3 + 2] * r;
        int right = count, left = count;
        ++count;
        for (int i = 1; i < divisions_ - 1; i += 2) {
            // One step clockwise of the last on the right, one counter-clockwise on the left.
            patX[count] = patX[right] * ca + patZ[right] * sa;
            patZ[count] = -patX[right] * sa + patZ[right] * ca;
            patX[count + 1] = patX[left] * ca - patZ[left] * sa;
            patZ[count + 1] = patX[left] * sa + patZ[left] * ca;
            right = count;
            left = count + 1;
            count += 2;
        }
        if ((divisions_ & 1) == 0) {
            patX[count] = patX[left] * ca - patZ[left] * sa;
            patZ[count] = patX[left] * sa + patZ[left] * ca;
            ++count;
        }
    }
    for (int i = count; i < PADDED_PATTERN; ++i)
        patX[i] = patZ[i] = 0.0f;

    const float horizTime = params_.horizTime;
    const float weightToi = params_.weightToi;
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 two = _mm_set1_ps(2.0f), half = _mm_set1_ps(0.5f);
    const __m128 signBit = _mm_set1_ps(-0.0f);
    const __m128 notMoving = _mm_set1_ps(0.0001f), parallel = _mm_set1_ps(1e-6f);
    const __m128 dvelX = _mm_set1_ps(dvel[0]), dvelZ = _mm_set1_ps(dvel[2]);
    const __m128 velX = _mm_set1_ps(vel[0]), velZ = _mm_set1_ps(vel[2]);
    const __m128 invV = _mm_set1_ps(invVmax);
    const __m128 weightDes = _mm_set1_ps(params_.weightDesVel);
    const __m128 weightCur = _mm_set1_ps(params_.weightCurVel);
    const __m128 weightSide = _mm_set1_ps(params_.weightSide);
    const __m128 weightToiV = _mm_set1_ps(weightToi);
    const __m128 horizon = _mm_set1_ps(horizTime);
    const __m128 invHorizon = _mm_set1_ps(invHorizTime_);
    const __m128 tenth = _mm_set1_ps(0.1f);
    const __m128 limit = _mm_set1_ps(dtSqr(maxSpeed + 0.001f));
    const __m128 circlesV = _mm_set1_ps(static_cast<float>(circleCount));

    float cr = maxSpeed * (1.0f - params_.velBias);
    float resX = dvel[0] * params_.velBias, resZ = dvel[2] * params_.velBias;
    alignas(16) float candX[PADDED_PATTERN], candZ[PADDED_PATTERN];
    alignas(16) float desPen[PADDED_PATTERN], curPen[PADDED_PATTERN];
    alignas(16) float impact[PADDED_PATTERN], penalty[PADDED_PATTERN];
    unsigned inside[PADDED_PATTERN / LANES];
    for (int k = 0; k < params_.adaptiveDepth; ++k) {
        const __m128 res0 = _mm_set1_ps(resX), res2 = _mm_set1_ps(resZ);
        const __m128 radiusV = _mm_set1_ps(cr);
        for (int g = 0; g < count; g += LANES) {
            const __m128 vx = _mm_add_ps(res0, _mm_mul_ps(_mm_load_ps(&patX[g]), radiusV));
            const __m128 vz = _mm_add_ps(res2, _mm_mul_ps(_mm_load_ps(&patZ[g]), radiusV));
            _mm_store_ps(&candX[g], vx);
            _mm_store_ps(&candZ[g], vz);
            inside[g / LANES] = static_cast<unsigned>(_mm_movemask_ps(
                _mm_cmpngt_ps(_mm_add_ps(_mm_mul_ps(vx, vx), _mm_mul_ps(vz, vz)), limit)));
            // Straying from the desired and the current velocities.
            __m128 dx = _mm_sub_ps(dvelX, vx), dz = _mm_sub_ps(dvelZ, vz);
            const __m128 vpen = _mm_mul_ps(
                weightDes,
                _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz))), invV));
            dx = _mm_sub_ps(velX, vx);
            dz = _mm_sub_ps(velZ, vz);
            const __m128 vcpen = _mm_mul_ps(
                weightCur,
                _mm_mul_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz))), invV));
            // The nearest time of impact, and the side of each circle passed.
            __m128 tmin = horizon, side = zero;
            const __m128 twiceX = _mm_sub_ps(_mm_mul_ps(vx, two), velX);
            const __m128 twiceZ = _mm_sub_ps(_mm_mul_ps(vz, two), velZ);
            for (int i = 0; i < circleCount; ++i) {
                const PreparedCircle& c = prepared[i];
                // Relative to the circle, each of the two taking half the avoidance.
                const __m128 abX = _mm_sub_ps(twiceX, _mm_set1_ps(c.velX));
                const __m128 abZ = _mm_sub_ps(twiceZ, _mm_set1_ps(c.velZ));
                const __m128 toward =
                    _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(c.dpX), abX),
                                                     _mm_mul_ps(_mm_set1_ps(c.dpZ), abZ)),
                                          half),
                               half);
                const __m128 across = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(c.npX), abX),
                                                            _mm_mul_ps(_mm_set1_ps(c.npZ), abZ)),
                                                 two);
                __m128 s = select(_mm_cmplt_ps(toward, across), toward, across);
                s = select(_mm_cmpgt_ps(s, one), one, s);
                s = _mm_andnot_ps(_mm_cmplt_ps(s, zero), s);
                side = _mm_add_ps(side, s);
                // The sweep of the agent's circle against this one.
                const __m128 a = _mm_add_ps(_mm_mul_ps(abX, abX), _mm_mul_ps(abZ, abZ));
                const __m128 b = _mm_add_ps(_mm_mul_ps(abX, _mm_set1_ps(c.sx)),
                                            _mm_mul_ps(abZ, _mm_set1_ps(c.sz)));
                const __m128 d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, _mm_set1_ps(c.c)));
                const __m128 hit =
                    _mm_andnot_ps(_mm_cmplt_ps(a, notMoving), _mm_cmpnlt_ps(d, zero));
                const __m128 inverse = _mm_div_ps(one, a);
                const __m128 rd = _mm_sqrt_ps(d);
                __m128 enter = _mm_mul_ps(_mm_sub_ps(b, rd), inverse);
                const __m128 leave = _mm_mul_ps(_mm_add_ps(b, rd), inverse);
                // Already overlapping: avoid more.
                const __m128 overlap =
                    _mm_and_ps(_mm_cmplt_ps(enter, zero), _mm_cmpgt_ps(leave, zero));
                enter = select(overlap, _mm_mul_ps(_mm_xor_ps(enter, signBit), half), enter);
                const __m128 nearer = _mm_and_ps(
                    hit, _mm_and_ps(_mm_cmpge_ps(enter, zero), _mm_cmplt_ps(enter, tmin)));
                tmin = select(nearer, enter, tmin);
            }
            for (int i = 0; i < segmentCount; ++i) {
                const PreparedSegment& w = walls[i];
                if (w.touch) {
                    // Against the wall at once, unless moving away from it.
                    const __m128 away = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(w.normX), vx),
                                                   _mm_mul_ps(_mm_set1_ps(w.normZ), vz));
                    const __m128 nearer =
                        _mm_and_ps(_mm_cmpnlt_ps(away, zero), _mm_cmplt_ps(zero, tmin));
                    tmin = _mm_andnot_ps(nearer, tmin);
                    continue;
                }
                // Where the ray of the velocity crosses the segment; walls count half as near.
                const __m128 dirX = _mm_set1_ps(w.dirX), dirZ = _mm_set1_ps(w.dirZ);
                const __m128 wX = _mm_set1_ps(w.wX), wZ = _mm_set1_ps(w.wZ);
                const __m128 den = _mm_sub_ps(_mm_mul_ps(vz, dirX), _mm_mul_ps(vx, dirZ));
                __m128 hit = _mm_cmpnlt_ps(_mm_andnot_ps(signBit, den), parallel);
                const __m128 inverse = _mm_div_ps(one, den);
                const __m128 t = _mm_mul_ps(_mm_set1_ps(w.along), inverse);
                const __m128 u =
                    _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(vz, wX), _mm_mul_ps(vx, wZ)), inverse);
                hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmpnlt_ps(t, zero), _mm_cmpngt_ps(t, one)));
                hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmpnlt_ps(u, zero), _mm_cmpngt_ps(u, one)));
                const __m128 time = _mm_mul_ps(t, two);
                tmin = select(_mm_and_ps(hit, _mm_cmplt_ps(time, tmin)), time, tmin);
            }
            if (circleCount > 0) side = _mm_div_ps(side, circlesV);
            const __m128 spen = _mm_mul_ps(weightSide, side);
            const __m128 tpen = _mm_mul_ps(
                weightToiV, _mm_div_ps(one, _mm_add_ps(tenth, _mm_mul_ps(tmin, invHorizon))));
            _mm_store_ps(&desPen[g], vpen);
            _mm_store_ps(&curPen[g], vcpen);
            _mm_store_ps(&impact[g], tmin);
            _mm_store_ps(&penalty[g], _mm_add_ps(_mm_add_ps(_mm_add_ps(vpen, vcpen), spen), tpen));
        }
        // The candidates in order: the first of the lowest penalty wins. A candidate whose time
        // of impact alone would make it no better than the best so far is passed over.
        float minPenalty = FLT_MAX;
        float bestX = 0.0f, bestZ = 0.0f;
        for (int i = 0; i < count; ++i) {
            if ((inside[i / LANES] & (1u << (i % LANES))) == 0) continue;
            const float minPen = minPenalty - desPen[i] - curPen[i];
            const float threshold = (weightToi / minPen - 0.1f) * horizTime;
            if (threshold - horizTime > -FLT_EPSILON) continue;
            if (impact[i] < threshold) continue;
            if (penalty[i] < minPenalty) {
                minPenalty = penalty[i];
                bestX = candX[i];
                bestZ = candZ[i];
            }
        }
        resX = bestX;
        resZ = bestZ;
        cr *= 0.5f;
    }
    nvel[0] = resX;
    nvel[1] = 0.0f;
    nvel[2] = resZ;
}

}  // namespace engine
