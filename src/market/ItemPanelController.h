#pragma once
// The sliding strip of the market's items. A drag of the primary pointer that starts right of
// the tabs slides it, as do the mouse wheel, the left and right arrow keys and the gamepad
// (shoulder buttons step, the left stick slides); it never leaves the span between its
// starting x (its rightmost place) and the place that shows its last item.
//
// Distances are in the units of the market's canvas (its reference layout); pointer pixels are
// turned into them with the canvas's scale, so the strip feels the same at any window size.

#include "engine/World.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

class ItemPanelController : public engine::ComponentT<ItemPanelController> {
  public:
    // --- Layout of the market (canvas units of the reference layout) ---
    float dragAreaMinX = 550.0f;   // a press further left (on the tabs) starts no drag
    float dragThreshold = 20.0f;   // a pointer this close to where its drag began moves nothing
    float itemWidth = 450.0f;      // one item's share of the strip
    float visibleWidth = 1350.0f;  // the part of the strip in view
    // Easing: each frame the strip covers 4 x the frame's seconds of the way to its target.
    static constexpr float EASING = 4.0f;
    static constexpr float STICK_DEADZONE = 0.3f;          // gamepad stick length read as centred
    static constexpr float STICK_ITEMS_PER_SECOND = 3.0f;  // items slid a second at full stick

    // --- State ---
    engine::RectTransform* transformToBeMoved = nullptr;  // the strip, found at start
    engine::Vector3 curScreenPoint{0.0f};  // where the strip eases to, while isEasing
    bool isEasing = false;                 // false: the strip is at rest
    float initialPosX = 0.0f;              // the strip's starting x: its rightmost place
    float finalPosX = 0.0f;                // its leftmost place
    // Pointer x where the running drag began, with the strip's y and z; zero without a drag.
    engine::Vector3 offset{0.0f};

    void start() override;   // takes the strip's place and counts its items
    void update() override;  // one of: drag start, drag, release, easing; then keys and gamepad

  private:
    engine::Vector3 stripPosition() const;  // the strip's anchored position, canvas units
    void setStripX(float x);
    float pointerX() const;  // the primary pointer's x in canvas units
    void easeTowardsTarget(float factor);
    // Steps the target by `items` items (positive: towards the first item).
    void stepItems(float items);
    float clampX(float x) const;

    engine::Canvas* canvas = nullptr;  // the market's root canvas, for its scale
};
