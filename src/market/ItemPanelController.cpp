/*
 * Slides a strip sideways by setting a target x and easing the strip towards it. The start
 * measures the two bounds from the number of buttons. Each frame the pointer is handled first, and
 * a held pointer keeps the wheel, keys and gamepad from being read. Drags and steps share one
 * target, which is clamped to the bounds whenever it is set.
 */
#include "market/ItemPanelController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::Vector3;

void ItemPanelController::start() {
    transformToBeMoved = gameObject().getComponent<engine::RectTransform>();
    if (auto* graphic = gameObject().getComponentInChildren<engine::Graphic>(true)) {
        canvas = graphic->canvas();
    }
    if (canvas == nullptr) canvas = gameObject().getComponentInParent<engine::Canvas>();
    curScreenPoint = Vector3{0.0f};
    isEasing = false;
    initialPosX = stripPosition().x;
    std::vector<engine::Button*> buttons;
    gameObject().getComponentsInChildren(buttons, true);
    // Ten buttons take 10 * 450 = 4500 units, of which 1350 are in view, so the strip may move
    // 3150 to the left.
    finalPosX = initialPosX - (static_cast<float>(buttons.size()) * itemWidth - visibleWidth);
    // Fewer items than fill the view: the strip stays where it is.
    finalPosX = std::min(finalPosX, initialPosX);
}

Vector3 ItemPanelController::stripPosition() const {
    if (transformToBeMoved == nullptr) return Vector3{0.0f};
    const engine::Vector2 p = transformToBeMoved->anchoredPosition();
    return {p.x, p.y, transformToBeMoved->transform().localPosition().z};
}

void ItemPanelController::setStripX(float x) {
    if (transformToBeMoved == nullptr) return;
    engine::Vector2 p = transformToBeMoved->anchoredPosition();
    p.x = x;
    transformToBeMoved->setAnchoredPosition(p);
}

float ItemPanelController::pointerX() const {
    // With a scale of 2, a pointer at pixel 1200 is at 600 canvas units.
    const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
    return world().system<engine::Input>().pointerPosition().x / scale;
}

float ItemPanelController::clampX(float x) const {
    return std::clamp(x, finalPosX, initialPosX);
}

void ItemPanelController::easeTowardsTarget(float factor) {
    const Vector3 here = stripPosition();
    // The limit of 1 keeps a long frame from overshooting: 0.5 seconds would otherwise give a
    // factor of 2.
    setStripX(here.x + (curScreenPoint.x - here.x) * std::min(factor, 1.0f));
}

void ItemPanelController::stepItems(float items) {
    const Vector3 here = stripPosition();
    // A step made during easing adds to the pending target, so two quick steps move two whole
    // items.
    const float from = isEasing ? curScreenPoint.x : here.x;
    curScreenPoint = {clampX(from + items * itemWidth), here.y, here.z};
    isEasing = true;
}

void ItemPanelController::update() {
    if (transformToBeMoved == nullptr) return;
    const engine::Input& input = world().system<engine::Input>();
    const float dt = static_cast<float>(world().deltaTime());
    const float factor = EASING * dt;
    const Vector3 here = stripPosition();

    if (input.pointerPressed()) {
        const float x = pointerX();
        // The strip's y and z are stored beside the pointer's x so that they cancel out in the
        // distance below, where sideways movement is what counts.
        if (offset == Vector3{0.0f} && x > dragAreaMinX) offset = {x, here.y, here.z};
    } else if (input.pointerHeld()) {
        // The press began on the tabs, so holding it moves nothing.
        if (offset == Vector3{0.0f}) return;
        const Vector3 pointer{pointerX(), here.y, here.z};
        if (glm::length(offset - pointer) > dragThreshold) {
            // The drag keeps its start: a finger held away from it keeps the strip sliding,
            // the faster the further it is, until a bound.
            curScreenPoint = {clampX(here.x + pointer.x - offset.x), here.y, here.z};
            isEasing = true;
            easeTowardsTarget(factor);
        }
        return;
    } else if (input.pointerReleased()) {
        // Only the drag ends here: isEasing stays as it is, so the strip glides on to its last
        // target.
        offset = Vector3{0.0f};
    } else if (isEasing) {
        easeTowardsTarget(factor);
        // Each step covers a share of what is left and so hardly ever lands exactly; less than one
        // unit counts as arrived.
        if (std::abs(stripPosition().x - curScreenPoint.x) < 1.0f) isEasing = false;
    }

    // The wheel, the arrows and the gamepad set the target; the easing above takes it there.
    float items = input.mouseWheel();
    if (input.keyPressed(engine::Key::LEFT)) items += 1.0f;
    if (input.keyPressed(engine::Key::RIGHT)) items -= 1.0f;
    if (input.gamepadConnected()) {
        if (input.gamepadButtonPressed(engine::GamepadButton::LEFT_SHOULDER)) items += 1.0f;
        if (input.gamepadButtonPressed(engine::GamepadButton::RIGHT_SHOULDER)) items -= 1.0f;
        const float stick = input.gamepadStick(engine::GamepadSide::LEFT).x;
        // Full stick during a frame of 0.02 seconds moves the target by 0.06 items, which is 27
        // units.
        if (std::abs(stick) > STICK_DEADZONE) items -= stick * STICK_ITEMS_PER_SECOND * dt;
    }
    if (items != 0.0f) stepItems(items);
}
