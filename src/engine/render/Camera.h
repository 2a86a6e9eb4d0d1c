#pragma once
// The scene camera. The renderer draws through the first active and enabled camera; it looks
// along its object's forward axis (+z) with +y up.

#include "engine/Component.h"

namespace engine {

class Camera : public ComponentT<Camera> {
  public:
    // --- Projection ---
    float fieldOfView = 60.0f;     // vertical, degrees, in (0, 180)
    float nearClipPlane = 0.3f;    // world units, > 0
    float farClipPlane = 1000.0f;  // world units, > nearClipPlane

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
