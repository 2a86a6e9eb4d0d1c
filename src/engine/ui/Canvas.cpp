/*
 * Fits a root canvas to the screen by choosing a pixel scale, sizing its rectangle to the screen
 * divided by that scale, and centring it. Waking registers the canvas with the EventSystem first
 * and then fits it; later refreshes repeat the fit. Nested canvases keep a factor of 1 and their
 * own layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float MIN_SCALE_FACTOR = 1e-4f;  // keeps canvas units finite on absurd settings
}

float Canvas::computeScaleFactor(Vector2 screenSize) const {
    if (scaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) {
        return std::max(MIN_SCALE_FACTOR, constantScaleFactor);
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // Blending in log space makes the halfway point of a doubled width and an unchanged height
    // a factor of sqrt(2), not 1.5, so neither axis dominates.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float blend = logWidth + (logHeight - logWidth) * clamp01(matchWidthOrHeight);
    // A zero screen size makes the logarithms infinite and the power 0 or not a number; std::max
    // then returns its first argument, the minimum, so refresh never divides by zero.
    return std::max(MIN_SCALE_FACTOR, std::exp2(blend));
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    // The search starts at the parent, so the canvas does not find itself.
    return parent == nullptr || parent->getComponentInParent<Canvas>() == nullptr;
}

RectTransform& Canvas::rectTransform() {
    if (auto* r = gameObject().getComponent<RectTransform>()) return *r;
    return *gameObject().addComponent<RectTransform>();
}

void Canvas::awake() {
    creationRank_ = world().system<EventSystem>().registerCanvas(*this);
    refresh();
}

void Canvas::refresh() {
    if (isDestroyed() || !isRootCanvas()) {
        scaleFactor_ = 1.0f;
        return;
    }
    const Vector2 screen = world().system<Input>().screenSize();
    scaleFactor_ = computeScaleFactor(screen);
    RectTransform& r = rectTransform();
    r.setAnchors(Vector2{0.5f}, Vector2{0.5f});
    r.setPivot(Vector2{0.5f});
    // On a 1600x900 screen with an 800x600 reference matched to width, the factor is 2 and the
    // size 800x450 units.
    r.setSizeDelta(screen / scaleFactor_);
    Transform& t = transform();
    const GameObject* parent = gameObject().parent();
    const Vector3 parentScale =
        parent != nullptr ? parent->transform().lossyScale() : Vector3{1.0f};
    const auto safe = [](float s) { return std::abs(s) > 1e-6f ? s : 1.0f; };
    // Dividing by the parent's scale cancels it, so one canvas unit spans scaleFactor_ pixels; a
    // near-zero parent scale counts as 1 to avoid a division by zero.
    t.setLocalScale(Vector3{scaleFactor_ / safe(parentScale.x), scaleFactor_ / safe(parentScale.y),
                            scaleFactor_ / safe(parentScale.z)});
    t.setRotation(QUATERNION_IDENTITY);
    t.setPosition(Vector3{screen * 0.5f, 0.0f});
}

}  // namespace engine
