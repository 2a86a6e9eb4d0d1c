#include "engine/physics/BoxCollider.h"

#include "engine/GameObject.h"

namespace engine {

Shape BoxCollider::worldShape() const {
    const Transform& t = transform();
    const Quaternion rotation = t.rotationReadOnly();
    Vector2 right{0.0f};
    const Vector3 r = rotation * VECTOR_RIGHT;
    if (r.x * r.x + r.z * r.z > ZERO_LENGTH_SQUARED) {
        right = {r.x, r.z};
    } else {
        // Rolled on its side: the forward axis still gives the heading.
        const Vector3 f = rotation * VECTOR_FORWARD;
        right = {f.z, -f.x};
    }
    return Shape::box(worldCenter(), size * glm::abs(t.lossyScaleReadOnly()) * 0.5f, right);
}

}  // namespace engine
