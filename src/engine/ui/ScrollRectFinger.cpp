/*
 * Drives a ScrollRect to a chosen value by sending pointer events through the EventSystem, so the
 * frame is moved by its ordinary drag handling.
 */
#include "engine/ui/ScrollRectFinger.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void ScrollRectFinger::hold(EventSystem& events, ScrollRect& frame, Vector2 value) {
    // Lets go of the previous frame first; one that no longer exists also counts as different.
    if (down_ && frame_.lock().get() != &frame) lift(events);
    if (!down_ && frame.isDragging()) return;  // a real finger has it
    const RectTransform* view = frame.viewport();
    const RectTransform* content = frame.content();
    if (view == nullptr || content == nullptr) return;
    const Rect viewRect = view->screenRect();
    const Vector2 halfTravel = (viewRect.size() - content->screenRect().size()) * 0.5f;
    if (!down_) {
        at_ = viewRect.center();
        events.pointerDown(id_, at_);
        frame_ = sharedFrom(&frame);
        down_ = true;
    }
    // The press was at the centre, so the distance from it is the drag. A view of 200 pixels and a
    // knob of 80 give a half travel of 60, and value 0.5 moves 30 pixels.
    at_ = viewRect.center() + glm::clamp(value, Vector2{-1.0f}, Vector2{1.0f}) * halfTravel;
    events.pointerMove(id_, at_);
}

void ScrollRectFinger::lift(EventSystem& events) {
    if (!down_) return;
    events.pointerUp(id_, at_);
    down_ = false;
    frame_.reset();
}

}  // namespace engine
