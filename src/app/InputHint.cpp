/*
 * Finds the three hint children by name once, then each frame activates the one matching the
 * current input kind and deactivates the others; a missing child is skipped.
 */
#include "app/InputHint.h"

#include "engine/input/Input.h"

namespace {
engine::GameObject* child(engine::GameObject& parent, const char* name) {
    for (const auto& c : parent.children()) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}
}  // namespace

void InputHint::awake() {
    keyboardMouse = child(gameObject(), "KeyboardMouse");
    gamepad = child(gameObject(), "Gamepad");
    touch = child(gameObject(), "Touch");
    // Sets the right hint at once, whatever active states the children came with.
    update();
}

void InputHint::update() {
    const engine::InputKind kind = world().system<engine::Input>().inputKind();
    const auto show = [](engine::GameObject* o, bool on) {
        // setActive is called only on a real change, not every frame.
        if (o != nullptr && o->activeSelf() != on) o->setActive(on);
    };
    show(keyboardMouse, kind == engine::InputKind::KEYBOARD_MOUSE);
    show(gamepad, kind == engine::InputKind::GAMEPAD);
    show(touch, kind == engine::InputKind::TOUCH);
}
