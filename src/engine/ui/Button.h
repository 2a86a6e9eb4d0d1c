#pragma once
// A button: a click (down and up on it) calls its onClick listeners.

#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public ComponentT<Button, PointerTarget> {
  public:
    // --- Fields ---
    UiEvent<> onClick;
    bool interactable = true;  // false: clicks are ignored (the disabled look)

    // --- Operations ---
    // Clicks as a finger would: calls onClick once when interactable and active and enabled.
    // Answers whether it did.
    bool click();

    // --- Pointer events ---
    bool handlesPress() const override { return true; }
    void pointerClick(const PointerEvent&) override { click(); }
};

}  // namespace engine
