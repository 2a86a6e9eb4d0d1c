/*
 * Funnels pointer, fraction and range changes into set, which constrains the value, stores it and
 * then tells the listeners, so a listener that reads the slider already sees the new value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::constrain(float v) const {
    // std::clamp needs its low bound first, so the ends are sorted and a minimum above the maximum
    // still works.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    v = std::clamp(v, low, high);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    // NaN would pass the clamp and never equal value_, so it is stopped here.
    if (std::isnan(v)) return;
    const float next = constrain(v);
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setMinValue(float v) {
    minValue_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    set(value_, true);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0.0f;
    // A reversed range works too: minimum 10, maximum 0 and value 2.5 give -7.5 / -10 = 0.75.
    return clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::setNormalizedValue(float fraction) {
    if (std::isnan(fraction)) return;
    setValue(minValue_ + (maxValue_ - minValue_) * clamp01(fraction));
}

void Slider::setValueFromScreenPoint(Vector2 screenPoint) {
    const RectTransform* r = gameObject().getComponent<RectTransform>();
    if (r == nullptr) return;
    const Rect box = r->rect();
    if (box.width() <= 0.0f) return;
    setNormalizedValue((r->screenToLocal(screenPoint).x - box.min.x) / box.width());
}

void Slider::pointerDown(const PointerEvent& event) {
    if (interactable) setValueFromScreenPoint(event.position);
}

void Slider::drag(const PointerEvent& event) {
    if (interactable) setValueFromScreenPoint(event.position);
}

}  // namespace engine
