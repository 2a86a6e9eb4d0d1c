/*
 * Moves and turns its own rigid body in each physics step: the left stick shifts the position
 * along the world axes, the right one turns it, either at a rate set by its sideways push or by a
 * limited swing towards the aim.
 */
#include "player/PlayerMoveController.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "player/TouchController.h"

void PlayerMoveController::awake() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
}

void PlayerMoveController::fixedUpdate() {
    if (body_ == nullptr) return;
    const float step = static_cast<float>(world().deltaTime());
    if (movementController != nullptr) {
        const engine::Vector2 move = movementController->GetTouchPosition();
        body_->movePosition(body_->position() +
                            engine::Vector3{move.x, 0.0f, move.y} * speedMovements * step);
    }
    if (lookDirectionController == nullptr) return;
    const engine::Vector2 look = lookDirectionController->GetTouchPosition();
    const float heading = engine::headingDegrees(body_->rotation() * engine::VECTOR_FORWARD);
    float turn = 0.0f;
    if (continuousRightController) {
        turn = look.x * speedContinuousLook * step;
    } else if (!engine::isZero(look)) {
        const float wanted = engine::headingDegrees(engine::Vector3{look.x, 0.0f, look.y});
        float delta = wanted - heading;
        // Takes the shorter way round: from heading 10 to 350 the delta of 340 becomes -20.
        while (delta > 180.0f)
            delta -= 360.0f;
        while (delta < -180.0f)
            delta += 360.0f;
        const float most = speedProgressiveLook * step;
        turn = std::clamp(delta, -most, most);
    }
    // The rotation is rebuilt from the heading alone, so a turn also removes any tilt of the body.
    if (turn != 0.0f) body_->moveRotation(engine::angleAxis(heading + turn, engine::VECTOR_UP));
}
