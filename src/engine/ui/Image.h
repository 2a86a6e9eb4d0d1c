#pragma once
// A picture widget: a sprite (a named picture resource) tinted by its colour, optionally drawn
// only in part by a fill amount, as gauges and health bars are.

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public ComponentT<Image, Graphic> {
  public:
    enum class FillMethod : uint8_t {
        NONE,        // drawn whole; the fill amount is kept but not shown
        HORIZONTAL,  // the left fillAmount of the width
        VERTICAL,    // the bottom fillAmount of the height
        RADIAL_360,  // a sector of fillAmount turns, clockwise from the top
    };

    // --- Fields ---
    std::string sprite;  // picture resource name; empty: a plain rectangle of the colour
    FillMethod fillMethod = FillMethod::NONE;

    // --- Fill ---
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to [0, 1]; NaN counts as 0

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
