/*
 * Moves a content rectangle within a viewport under one pointer and reports its normalised
 * position. Each move measures the current offset between the two centres, works out the wanted
 * one and applies the difference to the content's anchored position. beginDrag records the
 * starting point, drag works from it, and endDrag may start a glide that lateUpdate then steps.
 * Moves made here end in notifyIfMoved, which compares against the last reported value, so
 * listeners are not called when nothing changed.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float MIN_TRAVEL = 1e-4f;      // canvas units: less counts as no travel
constexpr float TIME_TOLERANCE = 1e-6f;  // seconds: frame deltas summed in floats may fall short

// How far content pulled `overStretch` past its bounds follows: ever less, never a view size.
float rubberBand(float overStretch, float viewSize) {
    // Without a view size there is nothing to scale by, and the division below would fail.
    if (viewSize <= 0.0f) return 0.0f;
    // In a view of 100, a pull of 100 past the bounds follows by about 35 and a pull of 200 by
    // about 52, approaching 100 but not reaching it.
    const float follow = 1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f);
    return std::copysign(follow * viewSize, overStretch);
}

}  // namespace

// --- State ---

RectTransform* ScrollRect::viewport() const {
    return gameObject().getComponent<RectTransform>();
}

RectTransform* ScrollRect::content() const {
    if (!contentPath.empty()) {
        // A path that matches nothing yields null; there is no fall back to the first child.
        const GameObject* found = gameObject().findChild(contentPath);
        return found != nullptr ? found->getComponent<RectTransform>() : nullptr;
    }
    for (const auto& child : gameObject().children()) {
        if (auto* r = child->getComponent<RectTransform>()) return r;
    }
    return nullptr;
}

Vector2 ScrollRect::contentOffset(const RectTransform& c, const RectTransform& view) const {
    return c.rectIn(view).center() - view.rect().center();
}

Vector2 ScrollRect::halfTravel(const RectTransform& c, const RectTransform& view) const {
    // The absolute value lets one formula serve both cases: in a viewport of 100, a list of 300
    // gets 100 and a knob of 40 gets 30.
    return glm::abs(c.rectIn(view).size() - view.rect().size()) * 0.5f;
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content();
    const RectTransform* view = viewport();
    if (c == nullptr || view == nullptr) return Vector2{0.5f};
    const Vector2 offset = contentOffset(*c, *view);
    const Vector2 half = halfTravel(*c, *view);
    Vector2 n{0.5f};
    for (int axis = 0; axis < 2; ++axis) {
        // With a half travel of 100, an offset of 50 reads 0.5 - 50 / 200 = 0.25. The check keeps
        // a near-zero travel out of the divisor.
        if (half[axis] * 2.0f > MIN_TRAVEL) n[axis] = 0.5f - offset[axis] / (half[axis] * 2.0f);
    }
    return n;
}

void ScrollRect::setNormalizedPosition(Vector2 position) {
    RectTransform* c = content();
    const RectTransform* view = viewport();
    if (c == nullptr || view == nullptr) return;
    gliding_ = false;
    const Vector2 offset = contentOffset(*c, *view);
    const Vector2 half = halfTravel(*c, *view);
    // Starting from the current offset leaves axes without travel where they are. The position is
    // not clamped, so values outside 0 to 1 put the content past its travel.
    Vector2 wanted = offset;
    for (int axis = 0; axis < 2; ++axis) {
        // The inverse of normalizedPosition: with a half travel of 100, position 0.25 gives offset
        // 50.
        if (half[axis] * 2.0f > MIN_TRAVEL)
            wanted[axis] = (0.5f - position[axis]) * half[axis] * 2.0f;
    }
    moveContent(*c, *view, wanted - offset);
    notifyIfMoved();
}

// --- Moving the content ---

Vector2 ScrollRect::toContentSpace(const RectTransform& c, const RectTransform& view,
                                   Vector2 viewDelta) const {
    const Transform& vt = view.transform();
    // Converting two points and subtracting them cancels the translation, leaving only the scale
    // and rotation that a movement needs.
    const Vector3 from = vt.transformPoint(Vector3{0.0f});
    const Vector3 to = vt.transformPoint(Vector3{viewDelta, 0.0f});
    const GameObject* parent = c.gameObject().parent();
    if (parent == nullptr) return Vector2{to - from};
    const Vector3 a = parent->transform().inverseTransformPoint(from);
    const Vector3 b = parent->transform().inverseTransformPoint(to);
    return Vector2{b - a};
}

void ScrollRect::moveContent(RectTransform& c, const RectTransform& view, Vector2 viewDelta) {
    if (isZero(viewDelta)) return;
    c.setAnchoredPosition(c.anchoredPosition() + toContentSpace(c, view, viewDelta));
}

Vector2 ScrollRect::bounded(Vector2 offset, Vector2 half, Vector2 viewSize) const {
    if (movementType == MovementType::UNRESTRICTED) return offset;
    const Vector2 inside = glm::clamp(offset, -half, half);
    if (movementType == MovementType::CLAMPED) return inside;
    // Only the part beyond the travel is damped. With a half travel and view size of 100, an
    // offset of 140 is 40 over, which shrinks to about 18 and gives 118.
    const Vector2 over = offset - inside;
    return inside + Vector2{rubberBand(over.x, viewSize.x), rubberBand(over.y, viewSize.y)};
}

// --- Dragging ---

void ScrollRect::awake() {
    dragging_ = false;
    gliding_ = false;
    hasReported_ = false;
}

void ScrollRect::beginDrag(const PointerEvent& event) {
    if (dragging_) return;  // another finger holds it
    dragging_ = true;
    dragPointer_ = event.pointerId;
    gliding_ = false;
    const RectTransform* c = content();
    const RectTransform* view = viewport();
    if (c != nullptr && view != nullptr) {
        // Takes the baseline before the content moves; otherwise notifyIfMoved would adopt the
        // first dragged position silently.
        if (!hasReported_) {
            reported_ = normalizedPosition();
            hasReported_ = true;
        }
        // Starts from the press position, so movement made before this call still counts.
        pointerStart_ = view->screenToLocal(event.pressPosition);
        offsetStart_ = contentOffset(*c, *view);
    }
    onBeginDrag.invoke();
}

void ScrollRect::drag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    RectTransform* c = content();
    const RectTransform* view = viewport();
    if (c == nullptr || view == nullptr) return;
    const Vector2 offset = contentOffset(*c, *view);
    // Measured from the start of the drag instead of adding up event deltas, so the damping acts
    // on the pointer's whole pull and does not compound from event to event.
    Vector2 wanted = offsetStart_ + (view->screenToLocal(event.position) - pointerStart_);
    if (!horizontal) wanted.x = offset.x;
    if (!vertical) wanted.y = offset.y;
    wanted = bounded(wanted, halfTravel(*c, *view), view->rect().size());
    moveContent(*c, *view, wanted - offset);
    notifyIfMoved();
}

void ScrollRect::endDrag(const PointerEvent& event) {
    if (!dragging_ || event.pointerId != dragPointer_) return;
    dragging_ = false;
    startGlide();
    // Invoked last, so listeners see the drag over and any glide already begun, or already
    // finished when elasticity is 0.
    onEndDrag.invoke();
}

// --- Gliding back ---

void ScrollRect::startGlide() {
    RectTransform* c = content();
    const RectTransform* view = viewport();
    if (c == nullptr || view == nullptr) return;
    // Takes precedence over the movement type, so unrestricted and clamped frames return to rest
    // too.
    if (returnToRest) {
        glideTarget_ = restPosition;
    } else if (movementType == MovementType::ELASTIC) {
        const Vector2 offset = contentOffset(*c, *view);
        const Vector2 half = halfTravel(*c, *view);
        const Vector2 inside = glm::clamp(offset, -half, half);
        if (inside == offset) return;
        // The glide runs in anchored position units, so the inward move is converted from viewport
        // units first.
        glideTarget_ = c->anchoredPosition() + toContentSpace(*c, *view, inside - offset);
    } else {
        return;
    }
    gliding_ = true;
    glideRemaining_ = elasticity;
    // With no time left, a step of 0 passes the time check in stepGlide and lands on the target at
    // once, without dividing by zero.
    if (glideRemaining_ <= 0.0f) stepGlide(0.0f);
}

void ScrollRect::stepGlide(float dt) {
    RectTransform* c = content();
    if (c == nullptr) {
        gliding_ = false;
        return;
    }
    // Covering the remaining distance in the remaining time moves at an even pace and ends
    // exactly on the target, also when other code moved the content meanwhile.
    Vector2 p = c->anchoredPosition();
    if (dt >= glideRemaining_ - TIME_TOLERANCE) {
        p = glideTarget_;
        gliding_ = false;
    } else {
        // With 0.1 s left and frames of 0.025 s, this covers a quarter of the distance, then a
        // third of the rest, then half: equal steps.
        p += (glideTarget_ - p) * (dt / glideRemaining_);
        glideRemaining_ -= dt;
    }
    c->setAnchoredPosition(p);
    notifyIfMoved();
}

void ScrollRect::lateUpdate() {
    if (gliding_ && !dragging_) stepGlide(static_cast<float>(world().unscaledDeltaTime()));
    notifyIfMoved();
}

void ScrollRect::notifyIfMoved() {
    // Without content the position reads as 0.5, which would be reported as a move.
    if (content() == nullptr) return;
    const Vector2 n = normalizedPosition();
    // The first position seen becomes the baseline, with no event, as there is nothing to compare
    // it with.
    if (!hasReported_) {
        reported_ = n;
        hasReported_ = true;
        return;
    }
    if (n == reported_) return;
    // Stored before invoking, because a listener may call setNormalizedPosition and re-enter here,
    // where the comparison needs the new value.
    reported_ = n;
    onValueChanged.invoke(n);
}

}  // namespace engine
