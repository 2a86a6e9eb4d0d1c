/*
 * Turns the collider's local radius and its object's transform into a world-space sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Shape SphereCollider::worldShape() const {
    // A mirrored axis counts by its size: scale (-3, 1, 2) with radius 0.5 gives 1.5.
    const Vector3 scale = glm::abs(transform().lossyScaleReadOnly());
    return Shape::sphere(worldCenter(), radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace engine
