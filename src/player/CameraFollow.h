#pragma once
// Follows the survivor with the camera: keeps the offset the scene placed it at, closing in on
// it smoothly each physics step. The camera's rotation is never changed. The view's shake (of
// the world's effects) is laid over the followed place each frame, never into it.

#include "engine/World.h"

class CameraFollow : public engine::ComponentT<CameraFollow> {
  public:
    engine::Transform* target = nullptr;  // the survivor
    float smoothing = 5.0f;               // fraction of the remaining way covered per second, about
    engine::Vector3 offset{0.0f};         // camera position minus target position, taken at start

    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;

  private:
    engine::Vector3 followed_{0.0f};  // where the camera is without shake
    bool following_ = false;
};
