/*
 * Bounds the fill amount, testing NaN first because a clamp's comparisons may let it through.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount);
}

}  // namespace engine
