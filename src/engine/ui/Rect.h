#pragma once
// An axis-aligned rectangle by its corners: screen rectangles in pixels, layout rectangles in
// canvas units, texture coordinates in [0, 1].

#include "engine/Math.h"

namespace engine {

struct Rect {
    Vector2 min{0.0f};  // bottom-left corner
    Vector2 max{0.0f};  // top-right corner

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    // Edges included, so a point on the border of two touching rectangles is in both.
    bool contains(Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
