#pragma once
// A synthesized finger on a scrolling frame, for controls that are not fingers (keys, a gamepad,
// a bot): it goes down on the frame's centre, holds the content at a deflection and lifts,
// through the event system exactly as a real finger does, so the frame and its listeners cannot
// tell the difference.

#include <cstdint>
#include <memory>

#include "engine/Math.h"

namespace engine {

class EventSystem;
class ScrollRect;

class ScrollRectFinger {
  public:
    explicit ScrollRectFinger(int64_t pointerId) : id_(pointerId) {}

    // Holds `frame`'s content at `value`, each axis clamped to [-1, 1] of its travel (x right,
    // y up). A finger still down on another frame, or on one that went away, is lifted first;
    // a frame a real finger is dragging is left alone.
    void hold(EventSystem& events, ScrollRect& frame, Vector2 value);
    // Lifts the finger where it is; the frame springs back. Nothing when it is up.
    void lift(EventSystem& events);
    bool isDown() const { return down_; }

  private:
    int64_t id_;
    std::weak_ptr<ScrollRect> frame_;
    Vector2 at_{0.0f};  // where the finger is, pixels
    bool down_ = false;
};

}  // namespace engine
