/*
 * Maps a clamped time fraction through the chosen curve's closed formula.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace engine {

float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case Ease::LINEAR:
            return t;
        case Ease::EASE_IN_QUAD:
            return t * t;
        case Ease::EASE_OUT_QUAD:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::EASE_IN_OUT_QUAD:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::EASE_IN_OUT_SINE:
            return (1.0f - std::cos(PI * t)) * 0.5f;
    }
    // Reached only for a value outside the enumerators, which is treated as linear.
    return t;
}

}  // namespace engine
