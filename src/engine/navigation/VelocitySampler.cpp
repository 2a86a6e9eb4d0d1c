// Every candidate must round exactly as Detour's scalar code does: a fused multiply-add would
// change the last bits of a penalty, and with them which candidate wins.
#include "engine/navigation/ExactRounding.h"

#include "engine/navigation/VelocitySampler.h"

#include <DetourCommon.h>
#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/navigation/Lanes.h"
#include "engine/navigation/VelocitySamplerKernel.h"
#include "engine/navigation/VelocitySamplerLanes.h"

namespace engine {

namespace sampling {

// The four-lane instance of the shared scoring template, which the constructor falls back to
// whenever eight lanes are not asked for or not supported.
void scoreFour(const Inputs& in, float& bestX, float& bestZ) {
    scoreLanes<lanes::Four>(in, bestX, bestZ);
}

}  // namespace sampling

namespace {

// sample() clamps its counts to the class's limits and then fills the kernel's inputs up to them,
// so the two pairs of limits must stay equal.
static_assert(VelocitySampler::MAX_CIRCLES == sampling::MAX_CIRCLES);
static_assert(VelocitySampler::MAX_SEGMENTS == sampling::MAX_SEGMENTS);
constexpr float PI = 3.14159265f;  // Detour's own value of pi for the pattern
// An agent this close to a wall segment is taken to touch it, units.
constexpr float TOUCH_DISTANCE = 0.01f;

}  // namespace

// Seven divisions and two rings give sample() a pattern of 1 + 2 * 7 = 15 candidates.
dtObstacleAvoidanceParams VelocitySampler::detourDefaults() {
    dtObstacleAvoidanceParams params{};
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 5;
    return params;
}

VelocitySampler::VelocitySampler() : VelocitySampler(dtObstacleAvoidanceParams{}) {}

VelocitySampler::VelocitySampler(const dtObstacleAvoidanceParams& params, int lanes)
    : params_(params) {
    // The lower bound of 1 keeps the divisions by these counts finite, here and in sample().
    divisions_ = std::clamp(static_cast<int>(params.adaptiveDivs), 1, DT_MAX_PATTERN_DIVS);
    rings_ = std::clamp(static_cast<int>(params.adaptiveRings), 1, DT_MAX_PATTERN_RINGS);
    // The angle between neighbouring samples of a ring: 7 divisions give about 51.4 degrees, and a
    // half turn of 25.7. Sines and cosines are taken once here, so that sample() rotates by
    // multiplying alone.
    const float turn = (1.0f / static_cast<float>(divisions_)) * PI * 2.0f;
    cosTurn_ = std::cos(turn);
    sinTurn_ = std::sin(turn);
    cosHalfTurn_ = std::cos(turn * 0.5f);
    sinHalfTurn_ = std::sin(turn * 0.5f);
    invHorizTime_ = 1.0f / params.horizTime;
    score_ = lanes >= 8 && lanes::eightSupported() ? sampling::scoreEight : sampling::scoreFour;
}

// Works out what does not depend on the candidate velocity for each obstacle, lays out the
// pattern, then lets score_ choose. Circles and segments beyond the maximum are ignored, so the
// ones that matter most must come first. nvel is written only after the inputs are read.
void VelocitySampler::sample(const float* pos, float radius, float maxSpeed, const float* vel,
                             const float* dvel, const AvoidedCircle* circles, int circleCount,
                             const AvoidedSegment* segments, int segmentCount, float* nvel) const {
    sampling::Inputs in;
    in.circleCount = std::clamp(circleCount, 0, MAX_CIRCLES);
    in.segmentCount = std::clamp(segmentCount, 0, MAX_SEGMENTS);
    for (int i = 0; i < in.circleCount; ++i) {
        const AvoidedCircle& o = circles[i];
        sampling::Circle& p = in.circles[i];
        float dp[3] = {o.x - pos[0], o.y - pos[1], o.z - pos[2]};
        // Normalized with the height difference included, so dpX and dpZ together are shorter than
        // one when the other circle stands higher or lower.
        dtVnormalize(dp);
        const float dvX = o.steerX - dvel[0], dvZ = o.steerZ - dvel[2];
        const float area = dvX * dp[2] - dp[0] * dvZ;
        p.dpX = dp[0];
        p.dpZ = dp[2];
        // Picks the perpendicular on the side the other's relative motion leans to: with dp (1, 0)
        // and dv (0, -1) in x and z, area is 1 and np is (0, -1). Near-zero areas all take this
        // branch, so two walkers meeting head-on get opposite perpendiculars.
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
        // Positive while the circles are apart, negative once they overlap: with a reach of 2,
        // centres 3 apart give 5 and centres 1 apart give -3.
        p.c = (p.sx * p.sx + p.sz * p.sz) - reach * reach;
        p.velX = o.velX;
        p.velZ = o.velZ;
    }
    for (int i = 0; i < in.segmentCount; ++i) {
        const AvoidedSegment& s = segments[i];
        sampling::Segment& w = in.segments[i];
        const float p[3] = {s.px, 0.0f, s.pz}, q[3] = {s.qx, 0.0f, s.qz};
        float t = 0.0f;
        w.touch = dtDistancePtSegSqr2D(pos, p, q, t) < dtSqr(TOUCH_DISTANCE);
        w.dirX = s.qx - s.px;
        w.dirZ = s.qz - s.pz;
        w.normX = -w.dirZ;
        w.normZ = w.dirX;
        w.wX = pos[0] - s.px;
        w.wZ = pos[2] - s.pz;
        // Signed distance from the segment's line times the segment's length, negative on the side
        // the normal points to: from (0, 0) to (2, 0), a position at (1, 1) gives -2.
        w.along = w.dirZ * w.wX - w.dirX * w.wZ;
    }

    // The pattern: a sample at zero, then rings of samples around the desired direction, each
    // ring turned by half a step from the one outside it.
    float* patX = in.patX;
    float* patZ = in.patZ;
    // Two directions in one array: the desired one at 0 and the same turned by half a step at 3,
    // which rings pick alternately.
    float ddir[6] = {dvel[0], dvel[1], dvel[2], 0.0f, 0.0f, 0.0f};
    const float length = std::sqrt(ddir[0] * ddir[0] + ddir[2] * ddir[2]);
    // Without a desired velocity the direction stays zero, and every sample of the pattern falls
    // on zero.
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
        // The outermost ring comes first: two rings get radii 1 and 0.5.
        const float r = static_cast<float>(rings_ - j) / static_cast<float>(rings_);
        patX[count] = ddir[(j % 2) * 3] * r;
        patZ[count] = ddir[(j % 2) * 3 + 2] * r;
        int right = count, left = count;
        ++count;
        // Adds samples in pairs, each turned from the last on its side: 7 divisions make 1 + 3 *
        // 2.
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
        // An even count leaves one place opposite the first sample: 8 divisions make 1 + 3 * 2 +
        // 1.
        if ((divisions_ & 1) == 0) {
            patX[count] = patX[left] * ca - patZ[left] * sa;
            patZ[count] = patX[left] * sa + patZ[left] * ca;
            ++count;
        }
    }
    // Fills the last group of lanes with zeros; patternCount below still counts real samples only.
    for (int i = count; i % sampling::WIDEST != 0; ++i)
        patX[i] = patZ[i] = 0.0f;

    in.patternCount = count;
    in.dvelX = dvel[0];
    in.dvelZ = dvel[2];
    in.velX = vel[0];
    in.velZ = vel[2];
    in.invVmax = maxSpeed > 0.0f ? 1.0f / maxSpeed : FLT_MAX;
    in.limit = dtSqr(maxSpeed + 0.001f);
    // The search starts around a point part of the way to the desired velocity. With a bias of 0.4
    // and a desired speed equal to a maxSpeed of 3.5, the centre lies at 1.4 and the radius is
    // 2.1, which together just reach 3.5.
    in.cr = maxSpeed * (1.0f - params_.velBias);
    in.resX = dvel[0] * params_.velBias;
    in.resZ = dvel[2] * params_.velBias;
    in.depth = params_.adaptiveDepth;
    in.weightDesVel = params_.weightDesVel;
    in.weightCurVel = params_.weightCurVel;
    in.weightSide = params_.weightSide;
    in.weightToi = params_.weightToi;
    in.horizTime = params_.horizTime;
    in.invHorizTime = invHorizTime_;
    float resX = 0.0f, resZ = 0.0f;
    score_(in, resX, resZ);
    nvel[0] = resX;
    nvel[1] = 0.0f;
    nvel[2] = resZ;
}

}  // namespace engine
