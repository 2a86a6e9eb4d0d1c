#include "player/TouchController.h"

#include "engine/ui/RectTransform.h"

void TouchController::BeginDrag() {
    touchPresent = true;
    TouchStateEvent.raise(true);
}

void TouchController::EndDrag() {
    touchPresent = false;
    recentre();
    TouchStateEvent.raise(false);
}

void TouchController::OnValueChanged(engine::Vector2 value) {
    if (!touchPresent) {
        // The frame moved without a finger on it, as while it springs back after a release.
        recentre();
        return;
    }
    movementVector = (engine::Vector2{1.0f} - value - engine::Vector2{0.5f}) * 2.0f;
    TouchEvent.raise(movementVector);
}

void TouchController::recentre() {
    if (joystickArea != nullptr) joystickArea->setAnchoredPosition(engine::Vector2{0.0f});
    movementVector = engine::Vector2{0.0f};
}
