/*
 * Keeps a picture as floating-point RGBA and turns it into bytes only at the end. Shapes are
 * filled through paint, which asks for a colour at each pixel's centre and blends it over what is
 * there, so the order of calls decides what lies on top. The gradient rule replaces pixels instead
 * and belongs before the shapes.
 */
#include "art/PictureCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

Shape circle(Vector2 centre, float radius) {
    return [=](Vector2 p) { return glm::length(p - centre) - radius; };
}

PictureCanvas::PictureCanvas(int width, int height)
    : w_(width), h_(height), pixels_(static_cast<size_t>(width * height), Vector4{0.0f}) {}

// Colours are not multiplied by their alpha, hence the division by the joint alpha. Half-covering
// red on an empty pixel gives alpha 0.5 and still full red, so smoothed edges do not darken.
void PictureCanvas::blend(Vector4& p, Vector4 colour) {
    const float cover = std::clamp(colour.w, 0.0f, 1.0f);
    if (cover <= 0.0f) return;
    const float a = cover + p.w * (1.0f - cover);
    const Vector3 rgb =
        (Vector3(colour) * cover + Vector3(p) * p.w * (1.0f - cover)) / std::max(a, 1e-6f);
    p = {rgb.x, rgb.y, rgb.z, a};
}

void PictureCanvas::paint(const std::function<Vector4(Vector2)>& colour) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            blend(pixels_[static_cast<size_t>(y * w_ + x)],
                  colour({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
        }
    }
}

void PictureCanvas::fill(const Shape& shape, Vector4 colour, float grow) {
    paint([&](Vector2 p) {
        // Cover is a half on the outline itself: 0.3 px outside gives 0.2, and 0.5 px outside
        // gives none.
        const float cover = std::clamp(0.5f - (shape(p) - grow), 0.0f, 1.0f);
        return Vector4{colour.x, colour.y, colour.z, colour.w * cover};
    });
}

void PictureCanvas::drawing(const std::vector<Shape>& shapes, Vector4 body, Vector4 outline,
                            float width) {
    for (const Shape& s : shapes)
        fill(s, outline, width);
    for (const Shape& s : shapes)
        fill(s, body);
}

void PictureCanvas::each(const std::function<Vector4(Vector2)>& colour) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            pixels_[static_cast<size_t>(y * w_ + x)] =
                colour({(static_cast<float>(x) + 0.5f) / static_cast<float>(w_),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(h_)});
        }
    }
}

engine::TextureData PictureCanvas::texture() const {
    engine::TextureData t;
    t.width = w_;
    t.height = h_;
    t.repeat = false;
    t.rgba.reserve(pixels_.size() * 4);
    for (const Vector4& p : pixels_) {
        // The clamp keeps colours above 1 from wrapping round in a byte.
        for (int i = 0; i < 4; ++i) {
            t.rgba.push_back(
                static_cast<uint8_t>(std::lround(std::clamp(p[i], 0.0f, 1.0f) * 255.0f)));
        }
    }
    return t;
}

}  // namespace art
