/*
 * Computes a widget's rectangle on demand and places the widget through its Transform. No
 * rectangle is cached: rect() climbs from parent to parent until an object has no RectTransform
 * above it, so a read costs more the deeper the widget lies. Layout setters run through relayout,
 * which holds the anchored position and, when the rectangle changed, passes the old and new ones
 * down the children. Screen queries convert corners or points through the Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {

namespace {

Vector2 toScreen(const Transform& t, Vector2 local) {
    const Vector3 p = t.transformPoint(Vector3{local, 0.0f});
    return Vector2{p.x, p.y};
}

}  // namespace

// --- Layout ---

template <class Change>
void RectTransform::relayout(Change change) {
    // Both values derive from the fields about to change, so they must be read first.
    const Rect oldRect = rect();
    const Vector2 anchored = anchoredPosition();
    change();
    // New anchors or a new pivot move the reference point, so the local position is rewritten. In
    // a parent spanning -100 to 100, anchors going from 0.5 to 1 move the reference from 0 to 100;
    // an anchored x of 10 then takes local x from 10 to 110.
    setAnchoredPosition(anchored);
    const Rect newRect = rect();
    // Children depend on this rectangle alone. A new pivot counts as a change even at the same
    // size, because it moves min and max.
    if (newRect == oldRect) return;
    for (const auto& child : gameObject().children()) {
        if (auto* r = child->getComponent<RectTransform>()) r->parentRectChanged(oldRect, newRect);
    }
}

void RectTransform::parentRectChanged(const Rect& oldRect, const Rect& newRect) {
    Transform& t = transform();
    // Adding just the reference point's shift keeps the anchored position. Reading
    // anchoredPosition() here would be wrong: the parent has already changed, so it would mix the
    // new reference with the old local position.
    const Vector2 shift = anchorReferenceFor(newRect) - anchorReferenceFor(oldRect);
    t.setLocalPosition(t.localPosition() + Vector3{shift, 0.0f});
    // Built from the rectangles passed in, as rect() would already see the new parent. With
    // coinciding anchors the two are equal and the descent ends here.
    const Rect oldOwn = rectFor(oldRect.size());
    const Rect newOwn = rectFor(newRect.size());
    if (oldOwn == newOwn) return;
    for (const auto& child : gameObject().children()) {
        if (auto* r = child->getComponent<RectTransform>()) r->parentRectChanged(oldOwn, newOwn);
    }
}

void RectTransform::setAnchorMin(Vector2 anchor) {
    if (anchor == anchorMin_) return;
    relayout([&] { anchorMin_ = anchor; });
}

void RectTransform::setAnchorMax(Vector2 anchor) {
    if (anchor == anchorMax_) return;
    relayout([&] { anchorMax_ = anchor; });
}

void RectTransform::setAnchors(Vector2 anchorMin, Vector2 anchorMax) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_) return;
    // Both anchors change in one relayout, so children are moved once and never see a half-changed
    // layout.
    relayout([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
    });
}

void RectTransform::setPivot(Vector2 pivot) {
    if (pivot == pivot_) return;
    relayout([&] { pivot_ = pivot; });
}

void RectTransform::setSizeDelta(Vector2 sizeDelta) {
    if (sizeDelta == sizeDelta_) return;
    relayout([&] { sizeDelta_ = sizeDelta; });
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    return Vector2{local.x, local.y} - anchorReferenceFor(parentRect());
}

void RectTransform::setAnchoredPosition(Vector2 position) {
    Transform& t = transform();
    const Vector2 p = anchorReferenceFor(parentRect()) + position;
    t.setLocalPosition(Vector3{p, t.localPosition().z});
}

// --- Computed rectangles ---

RectTransform* RectTransform::parentRectTransform() const {
    GameObject* parent = gameObject().parent();
    return parent != nullptr ? parent->getComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    const RectTransform* parent = parentRectTransform();
    return parent != nullptr ? parent->rect() : Rect{};
}

Rect RectTransform::rectFor(Vector2 parentSize) const {
    // For a parent 200 wide, anchors 0.25 and 0.75 and a size delta of 20 give 200 * 0.5 + 20 =
    // 120; a pivot of 0.5 then spans -60 to 60.
    const Vector2 s = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Vector2 min = -pivot_ * s;
    return Rect{min, min + s};
}

Vector2 RectTransform::anchorReferenceFor(const Rect& parent) const {
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min + parent.size() * anchor;
}

Vector2 RectTransform::size() const {
    return rect().size();
}

Rect RectTransform::rect() const {
    return rectFor(parentRect().size());
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    const Rect r = rect();
    const Transform& t = transform();
    return {toScreen(t, r.min), toScreen(t, Vector2{r.min.x, r.max.y}), toScreen(t, r.max),
            toScreen(t, Vector2{r.max.x, r.min.y})};
}

Rect RectTransform::screenRect() const {
    const std::array<Vector2, 4> corners = screenCorners();
    // Starts from a real corner, because an empty rectangle would pull the screen's origin into
    // the box.
    Rect box{corners[0], corners[0]};
    for (const Vector2& c : corners) {
        box.min = glm::min(box.min, c);
        box.max = glm::max(box.max, c);
    }
    return box;
}

Vector2 RectTransform::screenToLocal(Vector2 screenPoint) const {
    const Transform& t = transform();
    // Widgets lie in planes of constant z: look along z at the object's own depth.
    const Vector3 local = t.inverseTransformPoint(Vector3{screenPoint, t.position().z});
    return Vector2{local.x, local.y};
}

bool RectTransform::containsScreenPoint(Vector2 screenPoint) const {
    // Testing in local space hits a rotated widget by its true shape, not by the larger box of
    // screenRect().
    return rect().contains(screenToLocal(screenPoint));
}

Rect RectTransform::rectIn(const RectTransform& space) const {
    const std::array<Vector2, 4> corners = screenCorners();
    Rect box;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 p = space.screenToLocal(corners[i]);
        box.min = i == 0 ? p : glm::min(box.min, p);
        box.max = i == 0 ? p : glm::max(box.max, p);
    }
    return box;
}

}  // namespace engine
