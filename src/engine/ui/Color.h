/*
 * Holds a colour as four floats, opaque white by default, with constants usable at compile time.
 */
#pragma once
// Colours: red, green, blue and alpha, each normally in [0, 1].

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;  // 0 transparent, 1 opaque

    constexpr Color() = default;
    // Components are stored as passed, without clamping, and omitting alpha gives an opaque
    // colour.
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    // Compares components exactly, so COLOR_CLEAR differs from a white with zero alpha.
    bool operator==(const Color&) const = default;
};

inline constexpr Color COLOR_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color COLOR_BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color COLOR_RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color COLOR_GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color COLOR_BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color COLOR_YELLOW{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color COLOR_GRAY{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color COLOR_CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
