#pragma once
// Easing curves: progress in [0, 1] for a time fraction in [0, 1], 0 at 0 and 1 at 1.

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    LINEAR,
    EASE_IN_QUAD,      // t²: starts slowly
    EASE_OUT_QUAD,     // 1 − (1 − t)²: ends slowly
    EASE_IN_OUT_QUAD,  // slow at both ends, quadratic
    EASE_IN_OUT_SINE,  // (1 − cos(π·t)) / 2: slow at both ends
};

// Progress of `curve` at time fraction t (clamped to [0, 1]).
float ease(Ease curve, float t);

}  // namespace engine
