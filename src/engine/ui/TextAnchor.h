#pragma once
// Where a text sits in its box (widgets) or around its origin (text in the 3D scene).

#include <cstdint>

namespace engine {

enum class TextAnchor : uint8_t {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

}  // namespace engine
