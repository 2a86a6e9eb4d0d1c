/*
 * Turns a path fraction into a segment and a local parameter u, then evaluates that segment's
 * cubic from its two ends and their outer neighbours.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Vector3 pointOnPath(std::span<const Vector3> waypoints, float t) {
    const size_t n = waypoints.size();
    if (n == 0) return Vector3{0.0f};
    if (n == 1) return waypoints[0];
    const size_t segments = n - 1;
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // With four waypoints, t = 0.5 scales to 1.5: segment 1, u = 0.5. At t = 1 the cap selects
    // segment 2 with u = 1, which lands on the last waypoint.
    const size_t segment = std::min(static_cast<size_t>(scaled), segments - 1);
    const float u = scaled - static_cast<float>(segment);

    const Vector3& p1 = waypoints[segment];
    const Vector3& p2 = waypoints[segment + 1];
    // Control points past the ends continue the first and last segments.
    const Vector3 p0 = segment > 0 ? waypoints[segment - 1] : p1 + (p1 - p2);
    const Vector3 p3 = segment + 2 < n ? waypoints[segment + 2] : p2 + (p2 - p1);

    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void putOnPath(Transform& transform, std::span<const Vector3> waypoints, float t) {
    transform.setPosition(pointOnPath(waypoints, t));
}

}  // namespace engine
