#pragma once
// A screen-space canvas: the root of a tree of widgets drawn over the 3D scene. A root canvas
// (one with no canvas above it) covers the whole screen: it sizes its RectTransform to the screen
// in canvas units and scales those units to pixels, so its widgets' screen rectangles are in
// pixels from the bottom-left corner. A canvas inside another canvas is laid out by its parent
// like any widget; disabling it hides and silences its subtree.
//
// Drawing and pointer order: root canvases by sortingOrder (higher on top), equal orders by
// creation; within a canvas, parents below children and later siblings on top.
//
// The canvas fits the screen when it wakes and whenever EventSystem::process or refresh runs, so
// a size set on Input before the frame's process() is laid out before the frame's update.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform;

class Canvas : public ComponentT<Canvas> {
  public:
    enum class ScaleMode : uint8_t {
        CONSTANT_PIXEL_SIZE,     // canvas units are constantScaleFactor pixels
        SCALE_WITH_SCREEN_SIZE,  // the reference resolution is stretched to the screen
    };

    // --- Fields ---
    ScaleMode scaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    Vector2 referenceResolution{800.0f, 600.0f};  // canvas units laid out for, when scaling
    // 0: match the screen width, 1: the height; between: a logarithmic blend of the two.
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;  // pixels per canvas unit, CONSTANT_PIXEL_SIZE
    int sortingOrder = 0;              // root canvases: higher draws over lower

    // --- Operations ---
    // Pixels per canvas unit for a screen size in pixels, by the fields above.
    float computeScaleFactor(Vector2 screenSize) const;
    // Pixels per canvas unit as last fitted (1 before the first fit and for nested canvases).
    float scaleFactor() const { return scaleFactor_; }
    bool isRootCanvas() const;
    // Fits a root canvas to Input's screen size now; nothing for a nested one.
    void refresh();
    // The canvas's own RectTransform (added when the object has none).
    RectTransform& rectTransform();
    // Creation rank among the world's canvases: equal sorting orders draw in this order.
    uint64_t creationRank() const { return creationRank_; }

    // --- Hooks ---
    void awake() override;
    void onEnable() override { refresh(); }

  private:
    float scaleFactor_ = 1.0f;
    uint64_t creationRank_ = 0;
};

}  // namespace engine
