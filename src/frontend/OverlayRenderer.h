#pragma once
// Draws the flat layer over the scene in window pixels (origin top left): coloured and
// textured rectangles, rotated or partly filled, and texts from the TextCache.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "frontend/TextCache.h"
#include "frontend/gl/GlProgram.h"

namespace frontend {

class OverlayRenderer {
  public:
    enum class Align { LEFT, CENTER, RIGHT };

    OverlayRenderer();  // needs a current OpenGL context
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    void begin(int width, int height);
    // A rectangle at (x, y) of size (w, h); `texture` 0 draws plain colour. `uv` is the texture
    // area as (u0, v0, u1, v1). `degrees` turns it about its centre.
    void rect(float x, float y, float w, float h, const engine::Vector4& colour, GLuint texture = 0,
              const engine::Vector4& uv = {0.0f, 0.0f, 1.0f, 1.0f}, float degrees = 0.0f);
    // A convex polygon (a fan from the first point), points in pixels with their texture
    // coordinates; up to 64 points.
    void polygon(const engine::Vector2* points, const engine::Vector2* uvs, int count,
                 const engine::Vector4& colour, GLuint texture = 0);
    // A text whose top is at y, aligned on x; returns its size in pixels.
    engine::Vector2 text(TextCache& cache, const std::string& text, int pixelSize, float x, float y,
                         const engine::Vector4& colour, Align align = Align::LEFT,
                         bool bold = false);
    void end();  // draws what was queued

    // A round disc texture (white, a soft rim), for slider knobs.
    GLuint discTexture() const { return disc_; }

  private:
    struct Vertex {
        float x, y, u, v;
        engine::Vector4 colour;
    };
    void flush();

    std::unique_ptr<GlProgram> program_;
    GLint uScreen_ = -1, uTexture_ = -1;
    GLuint vao_ = 0, buffer_ = 0, white_ = 0, disc_ = 0;
    GLuint currentTexture_ = 0;
    std::vector<Vertex> vertices_;
    int width_ = 1, height_ = 1;
};

}  // namespace frontend
