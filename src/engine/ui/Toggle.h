#pragma once
// An on/off switch: a click flips it and tells its onValueChanged listeners the new state.

#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public ComponentT<Toggle, PointerTarget> {
  public:
    // --- Fields ---
    UiEvent<bool> onValueChanged;  // the new state, after every change
    bool interactable = true;      // false: clicks are ignored

    // --- State ---
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // tells the listeners when the state changes
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }

    // --- Operations ---
    // Flips as a click would, when interactable and active and enabled; answers whether it did.
    bool click();

    // --- Pointer events ---
    bool handlesPress() const override { return true; }
    void pointerClick(const PointerEvent&) override { click(); }

  private:
    bool isOn_ = true;
};

}  // namespace engine
