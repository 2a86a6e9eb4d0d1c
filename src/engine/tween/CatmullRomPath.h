#pragma once
// A smooth path through waypoints: a Catmull-Rom spline that passes through every waypoint,
// with one segment between each pair, parametrised from 0 at the first waypoint to 1 at the
// last (each segment takes an equal share of the fraction, whatever its length). Beyond the
// ends the path is extended straight, so it leaves the first and reaches the last waypoint
// heading towards its neighbour.

#include <span>

#include "engine/Math.h"

namespace engine {

class Transform;

// The point at fraction t (clamped to [0, 1]) of the path through `waypoints`. One waypoint
// gives that point; none gives the origin.
Vector3 pointOnPath(std::span<const Vector3> waypoints, float t);

// Puts `transform` (world position) at fraction t of the path; its rotation is left alone.
void putOnPath(Transform& transform, std::span<const Vector3> waypoints, float t);

}  // namespace engine
