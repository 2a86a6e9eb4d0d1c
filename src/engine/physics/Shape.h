#pragma once
// World-space collision shapes and the geometry the physics step runs on them: separation,
// swept first contact and push-out on the ground plane.
//
// Two kinds cover every collider:
//   ROUND  a vertical capsule: a vertical core segment of half length `halfSegment` around
//          `center`, swollen by `radius` (a sphere is a capsule whose core is a point);
//   BOX    a box turned about the vertical axis only: half extents along its own right axis,
//          up and forward axis.
// Separation is a signed gap: positive when apart, zero or negative when the shapes touch. It is
// convex and changes by at most |d| when one shape moves by d, which is what the swept test uses.

#include <cstdint>

#include "engine/Math.h"

namespace engine {

// Axis-aligned bounds in world units.
struct Bounds {
    Vector3 min{0.0f};
    Vector3 max{0.0f};

    // True when the two boxes share a point (touching counts).
    bool overlaps(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
    // These bounds grown to also cover `other`.
    Bounds merged(const Bounds& other) const {
        return {glm::min(min, other.min), glm::max(max, other.max)};
    }
    Bounds grown(float margin) const { return {min - Vector3(margin), max + Vector3(margin)}; }
    Bounds moved(const Vector3& offset) const { return {min + offset, max + offset}; }
};

struct Shape {
    enum class Kind : uint8_t { ROUND, BOX };

    Kind kind = Kind::ROUND;
    Vector3 center{0.0f};       // world position of the shape's middle
    float radius = 0.0f;        // ROUND: world units
    float halfSegment = 0.0f;   // ROUND: half length of the vertical core, 0 for a sphere
    Vector3 halfExtents{0.0f};  // BOX: half size along its right, up and forward axes
    Vector2 right{1.0f, 0.0f};  // BOX: unit right axis on the ground plane, as (x, z)

    // A sphere or a vertical capsule (height is the full height, caps included).
    static Shape sphere(const Vector3& center, float radius);
    static Shape capsule(const Vector3& center, float radius, float height);
    // A box of half extents turned so that its right axis is `right` (x, z; need not be unit).
    static Shape box(const Vector3& center, const Vector3& halfExtents, const Vector2& right);

    // BOX: unit forward axis on the ground plane, as (x, z).
    Vector2 forward() const { return {-right.y, right.x}; }
    Shape moved(const Vector3& offset) const;
    Bounds bounds() const;
    // True when every number in the shape is finite.
    bool isFinite() const;
};

// Signed gap between two shapes; <= 0 when they touch.
float separation(const Shape& a, const Shape& b);

// Earliest fraction of a step in [0, 1] at which `a`, which has moved by `motion` relative to `b`
// during the step and is now where it ended, touched `b`; negative when it never did. Exact for
// touching at the end or start; along the path to about 1e-6 of the step.
float firstContact(const Shape& a, const Vector3& motion, const Shape& b);

// The smallest move on the ground plane (y = 0) that takes `a` out of `b`; zero when they do not
// overlap. Shapes apart in height never push each other.
Vector3 pushOut(const Shape& a, const Shape& b);

}  // namespace engine
