#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return link_.registered() ? link_.system->attachedBody(*this) : nullptr;
}

Vector3 Collider::worldCenter() const {
    // Most colliders sit at their object's origin: its world position is usually known.
    return center == Vector3{0.0f} ? transform().positionReadOnly()
                                   : transform().transformPoint(center);
}

void Collider::onEnable() {
    world().system<Physics>().addCollider(*this);
}

void Collider::onDisable() {
    if (link_.registered()) link_.system->removeCollider(*this);
}

}  // namespace engine
