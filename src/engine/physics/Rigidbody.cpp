/*
 * Movement requests are only stored here, for the physics step to take up, while enabling and
 * disabling the component registers and unregisters it with its world's Physics.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

namespace engine {

void Rigidbody::movePosition(const Vector3& position) {
    pending_.position = position;
    pending_.hasPosition = true;
}

void Rigidbody::moveRotation(const Quaternion& rotation) {
    pending_.rotation = rotation;
    pending_.hasRotation = true;
}

void Rigidbody::addForce(const Vector3& force) {
    pending_.force += force;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::onEnable() {
    world().system<Physics>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (link_.registered()) link_.system->removeBody(*this);
    // Requests made before disabling must not act once the body is enabled again.
    pending_.clear();
}

}  // namespace engine
