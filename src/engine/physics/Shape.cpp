/*
 * Measures, sweeps and separates upright round shapes and turned boxes by splitting each pair into
 * a height gap and a problem on the ground plane. The public calls pick a helper by the two kinds,
 * swapping a box-round pair so that one routine serves both orders. The swept test has no geometry
 * of its own: it samples the signed gap along the path and relies on that gap being convex. Shapes
 * are plain values, and no state is kept between calls.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Solves g² = 1 - g (0.618² is about 0.382), which lets the search below reuse one inner sample
// each time it narrows its bracket.
constexpr float GOLDEN = 0.6180339887f;
constexpr int SEARCH_STEPS = 28;     // golden-section steps: the bracket ends near 1e-6 of a step
constexpr int BISECTION_STEPS = 24;  // first-contact refinement, same precision
constexpr float AXIS_EPSILON = 1e-12f;

// Gap between the vertical extents [a0, a1] and [b0, b1]; zero when they share a height.
float heightGap(float a0, float a1, float b0, float b1) {
    return std::max({0.0f, a0 - b1, b0 - a1});
}

float roundBottom(const Shape& s) {
    return s.center.y - s.halfSegment;
}
float roundTop(const Shape& s) {
    return s.center.y + s.halfSegment;
}

// Offset of `point` from the box centre in the box's own ground axes.
Vector2 boxLocal(const Shape& box, const Vector3& point) {
    const Vector2 d{point.x - box.center.x, point.z - box.center.z};
    return {glm::dot(d, box.right), glm::dot(d, box.forward())};
}

Vector3 boxWorld(const Shape& box, const Vector2& local) {
    const Vector2 w = box.right * local.x + box.forward() * local.y;
    return {w.x, 0.0f, w.y};
}

float roundRound(const Shape& a, const Shape& b) {
    const float dx = a.center.x - b.center.x;
    const float dz = a.center.z - b.center.z;
    const float gap = heightGap(roundBottom(a), roundTop(a), roundBottom(b), roundTop(b));
    return std::sqrt(dx * dx + dz * dz + gap * gap) - (a.radius + b.radius);
}

float roundBox(const Shape& round, const Shape& box) {
    const Vector2 q = boxLocal(box, round.center);
    // With the excesses clamped at zero, a core that reaches into the box gives -radius however
    // deep it goes.
    const float ex = std::max(std::abs(q.x) - box.halfExtents.x, 0.0f);
    const float ez = std::max(std::abs(q.y) - box.halfExtents.z, 0.0f);
    const float gap = heightGap(roundBottom(round), roundTop(round),
                                box.center.y - box.halfExtents.y, box.center.y + box.halfExtents.y);
    return std::sqrt(ex * ex + ez * ez + gap * gap) - round.radius;
}

// Half width of a box measured along the unit ground axis n.
float boxReach(const Shape& box, const Vector2& n) {
    return box.halfExtents.x * std::abs(glm::dot(box.right, n)) +
           box.halfExtents.z * std::abs(glm::dot(box.forward(), n));
}

// Separating-axis test on the ground plane; calls visit(axis, gap) for the four box axes.
template <class Visit>
void forEachBoxAxis(const Shape& a, const Shape& b, Visit&& visit) {
    const Vector2 d{a.center.x - b.center.x, a.center.z - b.center.z};
    const Vector2 axes[4] = {a.right, a.forward(), b.right, b.forward()};
    for (const Vector2& n : axes) {
        const float along = glm::dot(d, n);
        visit(n, along, std::abs(along) - (boxReach(a, n) + boxReach(b, n)));
    }
}

// The largest gap over the vertical and the four ground axes is positive exactly when some axis
// separates the boxes. It can understate the distance: gaps of 3 and 4 on two axes give 4, not 5.
float boxBox(const Shape& a, const Shape& b) {
    float gap = std::abs(a.center.y - b.center.y) - (a.halfExtents.y + b.halfExtents.y);
    forEachBoxAxis(a, b, [&gap](const Vector2&, float, float g) { gap = std::max(gap, g); });
    return gap;
}

Vector3 pushRoundFromRound(const Shape& a, const Shape& b) {
    const float gap = heightGap(roundBottom(a), roundTop(a), roundBottom(b), roundTop(b));
    const float reach = a.radius + b.radius;
    if (gap >= reach) return Vector3(0.0f);
    // Ground distance the centres need at this height gap: reach 1 and gap 0.6 need 0.8, so
    // centres 0.5 apart move a by 0.3. The return above keeps the root's argument positive.
    const float needed = std::sqrt(reach * reach - gap * gap);
    const Vector2 d{a.center.x - b.center.x, a.center.z - b.center.z};
    const float apart = glm::length(d);
    if (apart >= needed) return Vector3(0.0f);
    // Bodies on the same spot part along +x, so the result does not depend on rounding noise.
    const Vector2 dir = apart > AXIS_EPSILON ? d / apart : Vector2(1.0f, 0.0f);
    const Vector2 move = dir * (needed - apart);
    return {move.x, 0.0f, move.y};
}

Vector3 pushRoundFromBox(const Shape& round, const Shape& box) {
    const float gap = heightGap(roundBottom(round), roundTop(round),
                                box.center.y - box.halfExtents.y, box.center.y + box.halfExtents.y);
    if (gap >= round.radius) return Vector3(0.0f);
    const float needed = std::sqrt(round.radius * round.radius - gap * gap);
    const Vector2 q = boxLocal(box, round.center);
    const float hx = box.halfExtents.x;
    const float hz = box.halfExtents.z;
    if (std::abs(q.x) > hx || std::abs(q.y) > hz) {
        // Only the part beyond the sides remains, so this points from the nearest side or corner
        // to the core.
        const Vector2 outside = q - Vector2(std::clamp(q.x, -hx, hx), std::clamp(q.y, -hz, hz));
        const float apart = glm::length(outside);
        if (apart >= needed) return Vector3(0.0f);
        return boxWorld(box, outside / apart * (needed - apart));
    }
    // The core is inside the box: leave through the nearest side.
    const float depthX = hx - std::abs(q.x) + needed;
    // Each depth takes the core to a side and `needed` beyond it: half extents 2 and 1, core at
    // (1.5, 0) and needed 0.5 give depths 1 and 1.5, so it leaves along +x to 2.5.
    const float depthZ = hz - std::abs(q.y) + needed;
    if (depthX <= depthZ) return boxWorld(box, {q.x < 0.0f ? -depthX : depthX, 0.0f});
    return boxWorld(box, {0.0f, q.y < 0.0f ? -depthZ : depthZ});
}

Vector3 pushBoxFromBox(const Shape& a, const Shape& b) {
    if (std::abs(a.center.y - b.center.y) >= a.halfExtents.y + b.halfExtents.y)
        return Vector3(0.0f);
    float best = -1.0f;
    Vector2 move{0.0f};
    bool apart = false;
    forEachBoxAxis(a, b, [&](const Vector2& n, float along, float gap) {
        // One separating axis cancels the push. Boxes that just touch count as apart here,
        // although separation() reports them as touching.
        if (gap >= 0.0f) apart = true;
        const float depth = -gap;
        // Keeps the shallowest axis, the earlier one on a tie; the negative start value lets the
        // first axis in.
        if (best < 0.0f || depth < best) {
            best = depth;
            move = n * (along < 0.0f ? -depth : depth);
        }
    });
    if (apart) return Vector3(0.0f);
    return {move.x, 0.0f, move.y};
}

}  // namespace

// --- Shape ---

Shape Shape::sphere(const Vector3& center, float radius) {
    Shape s;
    s.kind = Kind::ROUND;
    s.center = center;
    s.radius = radius;
    return s;
}

Shape Shape::capsule(const Vector3& center, float radius, float height) {
    Shape s = sphere(center, radius);
    // The caps are part of the height: height 2 and radius 0.5 leave a half core of 0.5, and a
    // height below twice the radius gives a plain sphere.
    s.halfSegment = std::max(0.0f, height * 0.5f - radius);
    return s;
}

Shape Shape::box(const Vector3& center, const Vector3& halfExtents, const Vector2& right) {
    Shape s;
    s.kind = Kind::BOX;
    s.center = center;
    s.halfExtents = glm::abs(halfExtents);
    const float length = glm::length(right);
    s.right = length > AXIS_EPSILON ? right / length : Vector2(1.0f, 0.0f);
    return s;
}

Shape Shape::moved(const Vector3& offset) const {
    Shape s = *this;
    s.center += offset;
    return s;
}

Bounds Shape::bounds() const {
    Vector3 reach;
    if (kind == Kind::ROUND) {
        reach = {radius, halfSegment + radius, radius};
    } else {
        const Vector2 f = forward();
        // Each ground axis gathers both turned half sizes: a square box with half sizes 1, turned
        // by 45°, reaches about 1.41 along x and z.
        reach = {halfExtents.x * std::abs(right.x) + halfExtents.z * std::abs(f.x), halfExtents.y,
                 halfExtents.x * std::abs(right.y) + halfExtents.z * std::abs(f.y)};
    }
    return {center - reach, center + reach};
}

bool Shape::isFinite() const {
    const auto finite = [](const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    return finite(center) && finite(halfExtents) && std::isfinite(radius) &&
           std::isfinite(halfSegment) && std::isfinite(right.x) && std::isfinite(right.y);
}

// --- Geometry ---

float separation(const Shape& a, const Shape& b) {
    if (a.kind == Shape::Kind::ROUND) {
        return b.kind == Shape::Kind::ROUND ? roundRound(a, b) : roundBox(a, b);
    }
    return b.kind == Shape::Kind::ROUND ? roundBox(b, a) : boxBox(a, b);
}

// Tries cheap answers, then searches for some moment of contact, then bisects back to the first.
// The cheap bound in numbers: gaps of 3 at the start and 4 at the end over a move of 5 leave at
// least (3 + 4 - 5) / 2 = 1.
float firstContact(const Shape& a, const Vector3& motion, const Shape& b) {
    const float atEnd = separation(a, b);
    const float length = glm::length(motion);
    if (length <= 0.0f) return atEnd <= 0.0f ? 0.0f : -1.0f;
    // Separation at fraction t of the step, with `a` on its path and `b` where it is.
    const auto at = [&](float t) { return separation(a.moved(motion * (t - 1.0f)), b); };
    const float atStart = at(0.0f);
    // Contact at the start wins even if the shapes are apart again at the end.
    if (atStart <= 0.0f) return 0.0f;
    // The gap shrinks at most as fast as `a` moves: from both ends it cannot close in between.
    if ((atStart + atEnd - length) * 0.5f > 0.0f) return -1.0f;

    float touching = -1.0f;
    if (atEnd <= 0.0f) {
        touching = 1.0f;
    } else {
        // Golden-section search of the convex gap for a point where it closes.
        float lo = 0.0f, hi = 1.0f;
        float x1 = hi - GOLDEN * (hi - lo), x2 = lo + GOLDEN * (hi - lo);
        float f1 = at(x1), f2 = at(x2);
        for (int i = 0; i < SEARCH_STEPS && touching < 0.0f; ++i) {
            if (f1 <= 0.0f) {
                touching = x1;
            } else if (f2 <= 0.0f) {
                touching = x2;
            } else if (std::min(f1, f2) - length * (hi - lo) > 0.0f) {
                // Within the bracket the gap cannot drop below the better sample by more than the
                // distance covered across it, and convexity rules out the parts already dropped.
                return -1.0f;
            } else if (f1 < f2) {
                // The minimum lies left of x2, and the old x1 falls where the new x2 belongs, so
                // one new sample is enough.
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - GOLDEN * (hi - lo);
                f1 = at(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + GOLDEN * (hi - lo);
                f2 = at(x2);
            }
        }
        if (touching < 0.0f) return -1.0f;
    }
    // The gap falls monotonically until it first closes: bisect for that moment.
    float lo = 0.0f, hi = touching;
    // Throughout, the gap is open at lo and closed at hi, so the returned hi is a moment at which
    // the shapes touch.
    for (int i = 0; i < BISECTION_STEPS; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (at(mid) <= 0.0f) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

Vector3 pushOut(const Shape& a, const Shape& b) {
    if (a.kind == Shape::Kind::ROUND) {
        return b.kind == Shape::Kind::ROUND ? pushRoundFromRound(a, b) : pushRoundFromBox(a, b);
    }
    // The helper moves the round shape; moving the box the opposite way parts them equally, hence
    // the minus sign.
    return b.kind == Shape::Kind::ROUND ? -pushRoundFromBox(b, a) : pushBoxFromBox(a, b);
}

}  // namespace engine
