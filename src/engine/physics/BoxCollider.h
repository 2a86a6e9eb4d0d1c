#pragma once
// A box that turns with its object about the vertical axis (tilts are ignored: it stays level).
// Its size scales with the object's scale on each axis.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
  public:
    // --- Fields ---
    Vector3 size{1.0f};  // local units along the object's right, up and forward axes

    // --- State ---
    Shape worldShape() const override;
};

}  // namespace engine
