#pragma once
// A sphere. Its world radius is `radius` times the largest of the object's scale factors.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
  public:
    // --- Fields ---
    float radius = 0.5f;  // local units

    // --- State ---
    Shape worldShape() const override;
};

}  // namespace engine
