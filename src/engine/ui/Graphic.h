#pragma once
// The base of every drawn widget (Image, RawImage, Text): a colour, whether it catches pointers,
// and what the renderer asks of any widget. The widget's rectangle is its object's RectTransform.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  public:
    // --- Fields ---
    Color color = COLOR_WHITE;  // tint, alpha included
    // Catches pointers: the topmost such widget under a pointer receives it (and passes it up
    // to the nearest button, slider, toggle or scrolling frame above it in the hierarchy).
    bool raycastTarget = true;

    // --- Queries ---
    RectTransform* rectTransform() const;  // null when the object has none
    Canvas* canvas() const;                // the nearest canvas on the object or above it
    // Drawn: the object is active in the scene, this component is enabled and so is every
    // canvas on the object and above it.
    bool isVisible() const;
    // Visible, a raycast target and the screen point (pixels) inside the rectangle.
    bool raycast(Vector2 screenPoint) const;

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace engine
