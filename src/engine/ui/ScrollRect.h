#pragma once
// A scrolling frame: a content rectangle that a pointer drags inside this object's rectangle
// (the viewport), as an on-screen joystick's knob or a sliding list. It reports the start and
// end of each drag and every change of its normalised position.
//
// Normalised position, per axis: 0.5 when the content is centred on the viewport; moving the
// content right (or up) lowers it, to 0 where its travel ends on the right (or top), and raises
// it to 1 at the left (or bottom) end. The travel is the difference of the two sizes, so it works
// alike for content larger than the viewport (a list) and smaller (a knob in its frame):
//     normalised = 0.5 - (content centre - viewport centre) / |content size - viewport size|
// An axis without travel reads 0.5.
//
// One pointer drags the frame at a time; other fingers that reach it meanwhile are ignored, so two
// fingers on two frames drive each its own. The content follows the pointer from where it went
// down. After a release the content glides back over `elasticity` seconds of unscaled time (so
// it also returns while the game is paused): to `restPosition` with returnToRest, else, for
// ELASTIC movement, into its bounds.
//
// The content is a descendant of this object, found by `contentPath` (so that copies of a
// template find their own content).

#include <cstdint>
#include <string>

#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public ComponentT<ScrollRect, PointerTarget> {
  public:
    enum class MovementType : uint8_t {
        UNRESTRICTED,  // the content goes wherever the pointer takes it
        ELASTIC,       // past its travel it follows ever less, and glides back after a release
        CLAMPED,       // the content stops at the ends of its travel
    };

    // --- Fields ---
    // Child path ("a/b") below this object of the content; empty: the first child that has a
    // RectTransform.
    std::string contentPath;
    bool horizontal = true;  // the content moves along x
    bool vertical = true;    // the content moves along y
    MovementType movementType = MovementType::ELASTIC;
    float elasticity = 0.1f;  // seconds of the glide after a release; 0: at once
    bool returnToRest = false;
    Vector2 restPosition{0.0f};  // content anchored position returned to, with returnToRest

    // --- Events ---
    UiEvent<> onBeginDrag;
    UiEvent<> onEndDrag;
    // The normalised position after every change: drags, glides, setNormalizedPosition and
    // moves of the content by other code (seen at lateUpdate).
    UiEvent<Vector2> onValueChanged;

    // --- State ---
    RectTransform* content() const;   // null when there is none
    RectTransform* viewport() const;  // this object's RectTransform
    Vector2 normalizedPosition() const;
    // Moves the content so that it reads `position` (axes without travel stay), stopping a glide.
    void setNormalizedPosition(Vector2 position);
    bool isDragging() const { return dragging_; }
    bool isGliding() const { return gliding_; }

    // --- Hooks and pointer events ---
    void awake() override;
    void lateUpdate() override;
    bool handlesDrag() const override { return true; }
    bool usesDragThreshold() const override { return false; }
    void beginDrag(const PointerEvent& event) override;
    void drag(const PointerEvent& event) override;
    void endDrag(const PointerEvent& event) override;

  private:
    // The content's centre relative to the viewport's centre, viewport units.
    Vector2 contentOffset(const RectTransform& content, const RectTransform& view) const;
    // Half the travel on each axis, viewport units.
    Vector2 halfTravel(const RectTransform& content, const RectTransform& view) const;
    // A move in viewport units as a move of the content's anchored position.
    Vector2 toContentSpace(const RectTransform& content, const RectTransform& view,
                           Vector2 viewDelta) const;
    void moveContent(RectTransform& content, const RectTransform& view, Vector2 viewDelta);
    Vector2 bounded(Vector2 offset, Vector2 half, Vector2 viewSize) const;
    void startGlide();
    void stepGlide(float dt);
    void notifyIfMoved();

    // Per-drag state, reset in copies by awake.
    bool dragging_ = false;
    int64_t dragPointer_ = 0;
    Vector2 pointerStart_{0.0f};  // viewport units, where the dragging pointer went down
    Vector2 offsetStart_{0.0f};   // content offset then
    bool gliding_ = false;
    Vector2 glideTarget_{0.0f};  // content anchored position
    float glideRemaining_ = 0.0f;
    bool hasReported_ = false;
    Vector2 reported_{0.5f};  // the normalised position listeners last heard
};

}  // namespace engine
