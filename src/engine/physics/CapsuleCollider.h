#pragma once
// An upright capsule: a cylinder with half-sphere caps along the world's vertical axis. A height
// below twice the radius makes it a sphere. The radius scales with the larger of the object's x
// and z scale, the height with its y scale.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
  public:
    // --- Fields ---
    float radius = 0.5f;  // local units
    float height = 2.0f;  // local units, caps included

    // --- State ---
    Shape worldShape() const override;
};

}  // namespace engine
