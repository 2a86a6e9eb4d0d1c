#pragma once
// The common base of the collision shapes (SphereCollider, CapsuleCollider, BoxCollider).
//
// A collider takes part in physics while it is enabled and its object is active; disabling it
// or its object drops every overlap it had, so enabling it again inside a trigger reports a new
// entry. Its rigid body is the nearest active, enabled Rigidbody on its object or an ancestor;
// without one it is static. The body is looked up when the collider is enabled and when a body
// above it is enabled or disabled: after moving a collider under another body, disable and
// enable it. The shape follows its object's transform: position, scale and the
// turn about the vertical axis (spheres and capsules stay upright whatever the tilt).
//
// Layers: two colliders meet (push each other out, or report an entry) only when each one's
// `layer` shares a bit with the other's `collidesWith`. The game chooses the bits; by default
// every collider is on layer 1 and meets every layer. Pairs that cannot meet cost nothing.
//
// Triggers: see Physics.h for when a pair reports and in which order.

#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/PhysicsLink.h"
#include "engine/physics/Shape.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
  public:
    // --- Fields ---
    bool isTrigger = false;  // reports entries (onTriggerEnter) and never pushes or is pushed
    Vector3 center{0.0f};    // middle of the shape in the object's local space
    uint32_t layer = 1;      // read at each physics step
    uint32_t collidesWith = ~uint32_t{0};  // layers this collider meets

    // --- State ---
    // The rigid body that moves this collider; null when static or not in physics.
    Rigidbody* attachedRigidbody() const;
    // The shape in world space, from the object's transform now. Keeps nothing in the
    // transforms it reads, so that the shapes of many colliders are made on several threads.
    virtual Shape worldShape() const = 0;
    // The world position of `center` (keeping nothing either).
    Vector3 worldCenter() const;

    // --- Hooks ---
    void onEnable() override;
    void onDisable() override;

  protected:
    Collider() = default;
    Collider(const Collider&) = default;

  private:
    friend class Physics;
    PhysicsLink link_;
};

}  // namespace engine
