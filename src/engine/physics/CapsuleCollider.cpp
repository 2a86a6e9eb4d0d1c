/*
 * Builds the capsule's world shape from absolute scales, so that a mirrored object does not flip
 * its sizes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

Shape CapsuleCollider::worldShape() const {
    const Vector3 scale = glm::abs(transform().lossyScaleReadOnly());
    return Shape::capsule(worldCenter(), radius * std::max(scale.x, scale.z), height * scale.y);
}

}  // namespace engine
