/*
 * Finds the widget under each pointer and carries its press and drag through to release. Each
 * frame, process lays out the canvases, then feeds mouse and touch input to pointerDown,
 * pointerMove and pointerUp. A down stores weak references to its targets in pointers_, which
 * later events look up by pointer id. Because listeners can feed events themselves and so change
 * pointers_, the handlers finish their bookkeeping before calling a target and hold it by shared
 * pointer during the call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Pre-order walk: a parent's graphics before its children's, children in order.
void collectTree(const GameObject& object, bool isRoot, std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    // A root canvas was already checked by collectRootCanvases. A disabled nested canvas drops its
    // own graphics along with its whole subtree.
    if (!isRoot) {
        const auto* nested = object.getComponent<Canvas>();
        if (nested != nullptr && !nested->enabled()) return;
    }
    for (const auto& component : object.components()) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (g != nullptr && g->enabled()) out.push_back(g);
    }
    for (const auto& child : object.children())
        collectTree(*child, false, out);
}

PointerEvent eventFor(int64_t id, Vector2 pressPosition, Vector2 position, Vector2 delta) {
    PointerEvent e;
    e.pointerId = id;
    e.pressPosition = pressPosition;
    e.position = position;
    e.delta = delta;
    return e;
}

std::shared_ptr<PointerTarget> alive(const std::weak_ptr<PointerTarget>& target) {
    std::shared_ptr<PointerTarget> t = target.lock();
    // The returned shared pointer keeps the target's memory valid while its listeners run, even if
    // they destroy it.
    return t != nullptr && !t->isDestroyed() ? t : nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

// --- Canvases ---

uint64_t EventSystem::registerCanvas(Canvas& canvas) {
    // Drops expired entries first, so the list does not grow as canvases come and go. Ranks come
    // from a counter rather than the list size, so pruning cannot make two canvases share one.
    pruneCanvases();
    canvases_.push_back(sharedFrom(&canvas));
    return nextCanvasRank_++;
}

void EventSystem::pruneCanvases() {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [](const std::weak_ptr<Canvas>& c) {
                                       const auto canvas = c.lock();
                                       return canvas == nullptr || canvas->isDestroyed();
                                   }),
                    canvases_.end());
}

void EventSystem::refreshLayout() {
    pruneCanvases();
    for (const auto& weak : canvases_) {
        if (const auto canvas = weak.lock()) canvas->refresh();
    }
}

void EventSystem::collectRootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (const auto& weak : canvases_) {
        const auto canvas = weak.lock();
        if (canvas != nullptr && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            out.push_back(canvas.get());
        }
    }
    // Stable: equal sorting orders keep creation order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

void EventSystem::collectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    collectRootCanvases(roots_);
    for (const Canvas* canvas : roots_)
        collectTree(canvas->gameObject(), true, out);
}

GameObject* EventSystem::raycast(Vector2 screenPoint) {
    collectGraphics(hits_);
    // Walks the drawing order backwards, so the first match is the topmost. Graphics that are not
    // raycast targets let the pointer through: a label with the flag off leaves the button behind
    // it to be hit.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        const Graphic* g = *it;
        if (!g->raycastTarget) continue;
        const RectTransform* r = g->rectTransform();
        if (r != nullptr && r->containsScreenPoint(screenPoint)) return &g->gameObject();
    }
    return nullptr;
}

std::shared_ptr<PointerTarget> EventSystem::handlerFor(GameObject* hit, Role role) {
    for (GameObject* o = hit; o != nullptr; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* t = dynamic_cast<PointerTarget*>(component.get());
            if (t == nullptr || !t->isActiveAndEnabled()) continue;
            // Press and drag are resolved separately, so a button inside a draggable panel can
            // take the press while the panel takes the drag. A disabled target is passed over and
            // the search goes on upwards.
            if (role == Role::PRESS ? t->handlesPress() : t->handlesDrag()) return sharedFrom(t);
        }
    }
    return nullptr;
}

bool EventSystem::isPressing(const PointerTarget& target) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const PointerState& p) { return p.press.lock().get() == &target; });
}

// --- Pointer events ---

EventSystem::PointerState* EventSystem::findPointer(int64_t pointerId) {
    // The pointer returned is valid only until pointers_ changes, so it must not be used after a
    // listener has run.
    for (PointerState& p : pointers_) {
        if (p.id == pointerId) return &p;
    }
    return nullptr;
}

void EventSystem::pointerDown(int64_t pointerId, Vector2 position) {
    if (const PointerState* old = findPointer(pointerId)) pointerUp(pointerId, old->position);
    GameObject* hit = raycast(position);
    PointerState state;
    state.id = pointerId;
    state.pressPosition = position;
    state.position = position;
    const std::shared_ptr<PointerTarget> press = handlerFor(hit, Role::PRESS);
    state.press = press;
    state.drag = handlerFor(hit, Role::DRAG);
    // Stored even when nothing was hit, so the pointer counts as down and its release is
    // recognised. Storing it before the listener runs lets isPressing answer true inside that
    // listener.
    pointers_.push_back(state);
    // Listeners may feed further pointer events: no reference into pointers_ is kept across.
    if (press != nullptr)
        press->pointerDown(eventFor(pointerId, position, position, Vector2{0.0f}));
}

void EventSystem::pointerMove(int64_t pointerId, Vector2 position) {
    PointerState* state = findPointer(pointerId);
    if (state == nullptr || state->position == position) return;
    const Vector2 delta = position - state->position;
    // Updated even without a drag target, so each delta covers just the step since the last move.
    state->position = position;
    const std::shared_ptr<PointerTarget> dragTarget = alive(state->drag);
    if (dragTarget == nullptr) return;
    const PointerEvent e = eventFor(pointerId, state->pressPosition, position, delta);
    if (state->dragging) {
        if (dragTarget->isActiveAndEnabled()) dragTarget->drag(e);
        return;
    }
    if (!dragTarget->isActiveAndEnabled()) return;
    // The distance is measured from the press, not the last move. With a threshold of 10, moves to
    // 6 and then 12 pixels away start the drag on the second, whose delta is only those last 6.
    if (dragTarget->usesDragThreshold() &&
        glm::length(position - state->pressPosition) < dragThreshold) {
        return;
    }
    // Set before any callback, so a move fed from inside a listener continues this drag instead of
    // beginning it again.
    state->dragging = true;
    std::shared_ptr<PointerTarget> cancelled;
    if (state->press.lock() != dragTarget) {
        // Dragging something else takes the pointer away from the pressed widget: no click.
        cancelled = alive(state->press);
        state->press.reset();
        state->eligibleForClick = false;
    }
    if (cancelled != nullptr) cancelled->pointerUp(e);
    dragTarget->beginDrag(e);
    dragTarget->drag(e);
}

void EventSystem::pointerUp(int64_t pointerId, Vector2 position) {
    if (findPointer(pointerId) == nullptr) return;
    // Delivers the remaining movement first, which may itself start a drag and so cancel the
    // click.
    pointerMove(pointerId, position);
    const auto it = std::find_if(pointers_.begin(), pointers_.end(),
                                 [&](const PointerState& p) { return p.id == pointerId; });
    if (it == pointers_.end()) return;  // a listener of the move took it up already
    // Copied and erased before the callbacks: isPressing no longer counts this pointer, and a
    // listener can put the same id down again.
    const PointerState state = *it;
    pointers_.erase(it);
    const PointerEvent e = eventFor(pointerId, state.pressPosition, position, Vector2{0.0f});
    if (const std::shared_ptr<PointerTarget> press = alive(state.press)) {
        press->pointerUp(e);
        // The hit is looked up again after pointerUp has run, so a target that was disabled,
        // hidden or covered by then gets no click.
        if (state.eligibleForClick && handlerFor(raycast(position), Role::PRESS) == press) {
            press->pointerClick(e);
        }
    }
    if (state.dragging) {
        // Unlike drag, endDrag is sent even to a disabled target, so one that began a drag can
        // finish it while it still exists.
        if (const std::shared_ptr<PointerTarget> dragTarget = alive(state.drag)) {
            dragTarget->endDrag(e);
        }
    }
}

// --- Per frame ---

void EventSystem::process() {
    // Layout comes first, so the raycasts below test rectangles fitted to the current screen size.
    refreshLayout();
    Input& input = world_.system<Input>();
    const ButtonState left = input.mouseButton(MouseButton::LEFT);
    // Down, move and up are tested in this order, so a press and release within one frame still
    // make a full click, with the down placed where the button was pressed.
    if (left.pressed) pointerDown(MOUSE_POINTER_ID, input.mousePressPosition());
    if (left.held || left.released) pointerMove(MOUSE_POINTER_ID, input.mousePosition());
    if (left.released) pointerUp(MOUSE_POINTER_ID, input.mousePosition());
    touches_ = input.touches();  // listeners may feed Input meanwhile
    for (const Touch& t : touches_) {
        if (t.beganThisFrame) pointerDown(t.fingerId, t.startPosition);
        // Also runs for a touch that has just begun, covering its movement since startPosition; an
        // unchanged position is ignored.
        pointerMove(t.fingerId, t.position);
        if (t.phase == TouchPhase::ENDED) pointerUp(t.fingerId, t.position);
    }
}

}  // namespace engine
