#pragma once
// The world's one event system: fits the canvases to the screen and turns pointer and touch
// input into presses, clicks and drags on the widgets. Obtain it with world.system<EventSystem>().
//
// Frame order, as the frontend (or a test) drives it:
//   input.beginFrame(); feed the frame's events; eventSystem.process(); world.step(dt);
// process() runs before the step, so the joystick values, clicks and slider changes it causes
// are in place for the fixedUpdate, update and lateUpdate of that very frame. Listeners run
// inside process(), outside the frame loop: they may do anything game code does in update.
//
// Routing: each pointer (every finger, and the mouse's left button) goes down on the topmost
// raycast-target graphic under it (see Canvas for the order). Its press target and its drag
// target are the nearest enabled PointerTargets on that object or above it that take presses
// and drags; the pointer keeps both until it goes up, wherever it moves, so each finger drives
// the widget it went down on. A click is down and up with the press target under the pointer
// both times; a drag of another widget cancels the click. Events to a target whose object was
// destroyed meanwhile are dropped.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/input/Input.h"

namespace engine {

class Canvas;
class Graphic;
class PointerTarget;

class EventSystem : public EngineSystem {
  public:
    static constexpr int ORDER = 20;
    // The pointer id of the mouse; fingers use the frontend's finger ids.
    static constexpr int64_t MOUSE_POINTER_ID = std::numeric_limits<int64_t>::min();

    explicit EventSystem(World& world);

    // --- Fields ---
    float dragThreshold = 10.0f;  // pixels a pointer moves before a thresholded drag begins

    // --- Per frame ---
    // Fits the canvases to Input's screen size, then routes this frame's input from Input:
    // the mouse's left button and every touch (downs, moves, ups) in the order Input lists them.
    void process();
    // Fits every root canvas to Input's screen size.
    void refreshLayout();

    // --- Pointer events (process() feeds these from Input; tests may call them directly) ---
    // A pointer id already down is first taken up where it is.
    void pointerDown(int64_t pointerId, Vector2 position);
    void pointerMove(int64_t pointerId, Vector2 position);  // unknown ids are ignored
    void pointerUp(int64_t pointerId, Vector2 position);    // unknown ids are ignored

    // --- Queries ---
    // The object of the topmost raycast-target graphic under a screen point; null when none.
    GameObject* raycast(Vector2 screenPoint);
    // Every visible graphic, in drawing order (the first is drawn first, the last on top).
    void collectGraphics(std::vector<Graphic*>& out) const;
    // The active, enabled root canvases, in drawing order.
    void collectRootCanvases(std::vector<Canvas*>& out) const;
    // A pointer that went down on this target (as its press target) is still down.
    bool isPressing(const PointerTarget& target) const;
    size_t pointerCount() const { return pointers_.size(); }  // pointers down

    // --- Registration ---
    // A canvas that wakes joins here; answers its creation rank.
    uint64_t registerCanvas(Canvas& canvas);

  private:
    struct PointerState {
        int64_t id = 0;
        Vector2 pressPosition{0.0f};
        Vector2 position{0.0f};
        std::weak_ptr<PointerTarget> press;
        std::weak_ptr<PointerTarget> drag;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    enum class Role { PRESS, DRAG };

    PointerState* findPointer(int64_t pointerId);
    static std::shared_ptr<PointerTarget> handlerFor(GameObject* hit, Role role);
    void pruneCanvases();

    World& world_;
    std::vector<std::weak_ptr<Canvas>> canvases_;  // in creation order
    uint64_t nextCanvasRank_ = 1;
    std::vector<PointerState> pointers_;
    std::vector<Graphic*> hits_;          // scratch of raycast
    mutable std::vector<Canvas*> roots_;  // scratch of collectGraphics
    std::vector<Touch> touches_;          // scratch of process
};

}  // namespace engine
