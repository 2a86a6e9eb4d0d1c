#pragma once
// The layout of a widget: a rectangle placed relative to its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta. Every widget's object has one.
//
// Units: a rectangle's local units are those of its canvas (reference pixels, see Canvas); the
// canvas scales them to screen pixels. The object's Transform stays the one truth for position:
// its local position is the pivot's place in the parent's local space, so moving, tweening or
// reparenting the object moves the widget, and the anchored position is read from it.
//
//   size             = parent size * (anchorMax - anchorMin) + sizeDelta
//   anchor reference = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot)
//   local position   = anchor reference + anchoredPosition   (x, y; z is left alone)
//
// When a rectangle changes size (its own setters, or a canvas fitting a new screen), its children
// keep their anchored positions, so a child anchored to the top-right corner stays there.
// A parent without a RectTransform counts as an empty rectangle at its origin. A RectTransform
// added to an object keeps the object's local position (so a copy of a template stays where it
// was placed): set the anchored position to place a new widget.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform : public ComponentT<RectTransform> {
  public:
    // --- Layout, relative to the parent's rectangle ---
    // Anchors and pivot are fractions of a rectangle: (0, 0) bottom-left, (1, 1) top-right.
    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 anchor);
    void setAnchors(Vector2 anchorMin, Vector2 anchorMax);
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 pivot);  // keeps the anchored position: the rectangle moves around it
    // Size beyond the anchors' span, canvas units (the whole size when both anchors coincide).
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 sizeDelta);
    // The pivot's offset from the anchor reference point, canvas units.
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 position);

    // --- Computed rectangles ---
    Vector2 size() const;  // canvas units
    // In local space: relative to the pivot, so min = -pivot * size.
    Rect rect() const;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right (rotation kept).
    std::array<Vector2, 4> screenCorners() const;
    Rect screenRect() const;  // the box around screenCorners, pixels
    bool containsScreenPoint(Vector2 screenPoint) const;
    // A screen point in this rectangle's local space (canvas units, relative to the pivot).
    Vector2 screenToLocal(Vector2 screenPoint) const;
    // This rectangle's box in another rectangle's local space.
    Rect rectIn(const RectTransform& space) const;
    // The parent's RectTransform; null when the parent has none or there is no parent.
    RectTransform* parentRectTransform() const;

  private:
    Rect parentRect() const;
    Rect rectFor(Vector2 parentSize) const;
    Vector2 anchorReferenceFor(const Rect& parentRect) const;
    // Runs a change of the layout fields, keeping the anchored position and the children's.
    template <class Change>
    void relayout(Change change);
    void parentRectChanged(const Rect& oldRect, const Rect& newRect);

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.0f};
};

}  // namespace engine
