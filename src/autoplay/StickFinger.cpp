/*
 * Turns a joystick deflection into pointer events on the frame's screen rectangle, pressing once
 * at the centre and then only moving until the finger is lifted.
 */
#include "autoplay/StickFinger.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace autoplay {

engine::Vector2 StickFinger::centre() const {
    return frame_->viewport()->screenRect().center();
}

// A viewport 200 pixels wide with a knob of 80 gives 60, so a value of 0.5 drags the knob 30
// pixels.
float StickFinger::travel() const {
    const float view = frame_->viewport()->screenRect().width();
    const float knob = frame_->content()->screenRect().width();
    return (view - knob) * 0.5f;
}

void StickFinger::hold(engine::Vector2 value) {
    const engine::Vector2 c = centre();
    if (!down_) {
        events_->pointerDown(fingerId_, c);
        down_ = true;
    }
    // Measured from the centre each time, so repeated calls do not add up.
    events_->pointerMove(fingerId_, c + value * travel());
}

void StickFinger::lift() {
    if (!down_) return;
    events_->pointerUp(fingerId_, centre());
    down_ = false;
}

}  // namespace autoplay
