#pragma once
// A button: a click (down and up on it) calls its onClick listeners. Its role tells controls
// without a pointer (a gamepad's back button) which button does what.

#include <cstdint>

#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public ComponentT<Button, PointerTarget> {
  public:
    enum class Role : uint8_t {
        NONE,  // only clicked where it is
        BACK,  // leaves the screen or message it is on: back, resume, close, cancel, no, OK
    };

    // --- Fields ---
    UiEvent<> onClick;
    bool interactable = true;  // false: clicks are ignored (the disabled look)
    Role role = Role::NONE;    // set by the screen that builds it

    // --- Operations ---
    // Clicks as a finger would: calls onClick once when interactable and active and enabled.
    // Answers whether it did.
    bool click();

    // --- Pointer events ---
    bool handlesPress() const override { return true; }
    void pointerClick(const PointerEvent&) override { click(); }
};

}  // namespace engine
