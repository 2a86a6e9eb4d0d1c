#pragma once
// The base of the widgets that take pointer and touch input (Button, Toggle, Slider,
// ScrollRect). The EventSystem finds the topmost raycast-target graphic under a pointer and
// hands the pointer to the nearest enabled PointerTarget on that object or above it that takes
// the kind of event: presses (down, up, click) and drags (begin, drag, end) are looked up
// separately, so a button inside a scrolling frame is pressed while the frame is dragged.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// One pointer (a finger or the mouse) at the moment of an event.
struct PointerEvent {
    int64_t pointerId = 0;        // the finger's id, or EventSystem::MOUSE_POINTER_ID
    Vector2 position{0.0f};       // pixels, now
    Vector2 pressPosition{0.0f};  // pixels, where the pointer went down
    Vector2 delta{0.0f};          // pixels moved since this pointer's previous event
};

class PointerTarget : public Component {
  public:
    // --- What the widget takes ---
    virtual bool handlesPress() const { return false; }  // pointerDown, pointerUp, pointerClick
    virtual bool handlesDrag() const { return false; }   // beginDrag, drag, endDrag
    // A drag begins once the pointer has moved EventSystem::dragThreshold pixels from where it
    // went down; widgets that answer false follow the pointer from its first movement.
    virtual bool usesDragThreshold() const { return true; }

    // --- Events, called by the EventSystem ---
    virtual void pointerDown(const PointerEvent&) {}
    // The pointer that went down on this widget went up, wherever it is now.
    virtual void pointerUp(const PointerEvent&) {}
    // Down and up on this widget, with no drag of another widget in between.
    virtual void pointerClick(const PointerEvent&) {}
    virtual void beginDrag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    // Always follows a beginDrag of the same pointer, even when the widget was deactivated or
    // disabled meanwhile; never after the widget's object was destroyed.
    virtual void endDrag(const PointerEvent&) {}

    // --- State ---
    // A pointer that went down on this widget (as its press target) is still down: the pressed
    // look.
    bool isPressed() const;

  protected:
    PointerTarget() = default;
    PointerTarget(const PointerTarget&) = default;
};

}  // namespace engine
