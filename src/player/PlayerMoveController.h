#pragma once
// A simple free-look mover for trying the joysticks out: drives its own rigid body from the
// left joystick and turns it with the right one. It takes no part in a game.

#include "engine/World.h"

namespace engine {
class Rigidbody;
}
class TouchController;

class PlayerMoveController : public engine::ComponentT<PlayerMoveController> {
  public:
    // --- Scene references ---
    TouchController* movementController = nullptr;       // left joystick
    TouchController* lookDirectionController = nullptr;  // right joystick

    // --- Tuning ---
    float speedMovements = 5.0f;  // world units per second at full deflection
    // Turning with continuousRightController: degrees per second at full sideways deflection.
    float speedContinuousLook = 100.0f;
    // Turning otherwise: the body turns towards the aim at up to this many degrees per second.
    float speedProgressiveLook = 3000.0f;
    bool continuousRightController = true;

    void awake() override;
    void fixedUpdate() override;

  private:
    engine::Rigidbody* body_ = nullptr;  // on this object, found at creation
};
