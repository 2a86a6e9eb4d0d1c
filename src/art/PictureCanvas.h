#pragma once
// The canvas the interface pictures are painted on: RGBA pixels, rows from the top, shapes
// given as signed distances and filled with their edge smoothed over a pixel, colours blended
// over what is there. Shared by every procedural picture (the interface's, the map's).

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/render/RenderResources.h"

namespace art {

// Signed distance from p to a shape, in pixels: negative inside.
using Shape = std::function<float(engine::Vector2 p)>;

Shape circle(engine::Vector2 centre, float radius);

class PictureCanvas {
  public:
    PictureCanvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints over the picture with `colour` at each pixel's centre (in pixels); the colour's
    // alpha is the cover.
    void paint(const std::function<engine::Vector4(engine::Vector2 p)>& colour);
    // Fills a shape in `colour`, its edge smoothed over a pixel; `grow` widens it (outlines).
    void fill(const Shape& shape, engine::Vector4 colour, float grow = 0.0f);
    // A drawing: every shape outlined in `outline`, then filled, so touching shapes read as one.
    void drawing(const std::vector<Shape>& shapes, engine::Vector4 body, engine::Vector4 outline,
                 float width);
    // Sets every pixel by a rule of its place in [0, 1] (gradients), replacing what is there.
    void each(const std::function<engine::Vector4(engine::Vector2 uv)>& colour);

    engine::TextureData texture() const;

  private:
    static void blend(engine::Vector4& p, engine::Vector4 colour);

    int w_, h_;
    std::vector<engine::Vector4> pixels_;
};

}  // namespace art
