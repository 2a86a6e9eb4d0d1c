#pragma once
// A horizontal slider: a value between a minimum (left end) and a maximum (right end). Pressing
// or dragging a pointer on it sets the value from the pointer's x within its rectangle.

#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public ComponentT<Slider, PointerTarget> {
  public:
    // --- Fields ---
    UiEvent<float> onValueChanged;  // the new value, after every change
    bool interactable = true;       // false: pointers do not move it

    // --- Range (changing it keeps the value inside, telling the listeners) ---
    float minValue() const { return minValue_; }
    void setMinValue(float value);
    float maxValue() const { return maxValue_; }
    void setMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);  // true: the value is rounded to an integer

    // --- Value ---
    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); tells the listeners when it changes.
    // NaN is ignored.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 at the minimum; 0 when the range is empty.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);
    // Sets the value from a screen point's x (pixels) within the slider's rectangle.
    void setValueFromScreenPoint(Vector2 screenPoint);

    // --- Pointer events ---
    bool handlesPress() const override { return true; }
    bool handlesDrag() const override { return true; }
    bool usesDragThreshold() const override { return false; }
    void pointerDown(const PointerEvent& event) override;
    void drag(const PointerEvent& event) override;

  private:
    float constrain(float value) const;
    void set(float value, bool notify);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

}  // namespace engine
