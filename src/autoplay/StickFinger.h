#pragma once
// A synthesized finger on an on-screen joystick: it goes down on the knob, drags it to a
// deflection and lifts, through the event system exactly as a real finger does.

#include <cstdint>

#include "engine/Math.h"

namespace engine {
class EventSystem;
class ScrollRect;
}  // namespace engine

namespace autoplay {

class StickFinger {
  public:
    StickFinger(engine::EventSystem& events, engine::ScrollRect& frame, int64_t fingerId)
        : events_(&events), frame_(&frame), fingerId_(fingerId) {}

    // Holds the knob at `value` (each axis in [-1, 1], x right, y up); the finger goes down
    // first when it is up.
    void hold(engine::Vector2 value);
    // Lifts the finger; the knob springs back.
    void lift();
    bool isDown() const { return down_; }

  private:
    engine::Vector2 centre() const;  // the frame's centre, pixels
    float travel() const;            // pixels from the centre to an end of the knob's travel

    engine::EventSystem* events_;
    engine::ScrollRect* frame_;
    int64_t fingerId_;
    bool down_ = false;
};

}  // namespace autoplay
