#pragma once
// An on-screen joystick. Its knob is the content of a scrolling frame; the frame reports the
// start and end of a drag and every change of its normalised position, and the joystick turns
// them into a value with both components in [-1, 1]: x grows to the right, y upwards. The two
// components are independent, so a knob pushed into a corner reads a length of about 1.414.
// Readers poll the value once per frame or physics step; subscribers hear of every change.

#include <functional>
#include <utility>
#include <vector>

#include "engine/World.h"

namespace engine {
class RectTransform;
}

// The subscribers of one joystick event, called in the order in which they subscribed.
template <class... Args>
class TouchEventList {
  public:
    using Callback = std::function<void(Args...)>;

    // Adds one callback; the answer identifies it for unsubscribe.
    int subscribe(Callback callback) {
        callbacks_.emplace_back(nextId_, std::move(callback));
        return nextId_++;
    }
    // Removes the callback that subscribe answered with `id`; unknown ids are ignored.
    void unsubscribe(int id) {
        std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
    }
    size_t size() const { return callbacks_.size(); }
    // Calls every callback; with none nothing happens. Changes made by a callback apply from
    // the next raise on.
    void raise(Args... args) const {
        const auto callbacks = callbacks_;
        for (const auto& entry : callbacks) {
            if (entry.second) entry.second(args...);
        }
    }

  private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int nextId_ = 1;
};

class TouchController : public engine::ComponentT<TouchController> {
  public:
    using TouchDelegate = std::function<void(engine::Vector2)>;  // takes the new value
    using TouchStateDelegate = std::function<void(bool)>;        // takes touchPresent

    // --- Fields ---
    TouchEventList<engine::Vector2> TouchEvent;     // told each new value while dragging
    TouchEventList<bool> TouchStateEvent;           // told when a drag starts or ends
    engine::RectTransform* joystickArea = nullptr;  // the knob; anchored at (0, 0) when centred
    bool touchPresent = false;                      // a finger is dragging the knob
    engine::Vector2 movementVector{0.0f};           // the current value; (0, 0) at rest

    // --- Reading ---
    engine::Vector2 GetTouchPosition() const { return movementVector; }

    // --- Called by the scrolling frame ---
    void BeginDrag();
    void EndDrag();
    // `value`: the frame's normalised position, each axis in [0, 1], (0.5, 0.5) centred; a knob
    // moved right or up lowers that axis.
    void OnValueChanged(engine::Vector2 value);

  private:
    void recentre();  // knob centred, value (0, 0)
};
