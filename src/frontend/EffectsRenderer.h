#pragma once
// Draws the world's effects over the scene SceneRenderer has just drawn, through the same view
// and against its depth: the remains on the ground in one draw, then every particle (round
// sprites facing the eye, streaks along their flight) in another. Each particle blends by its
// colour's alpha from a glow that only adds light (0) to a drop that covers (1). The screen's
// tints (the pulse at its edges, the darkening) go onto the flat layer over the scene.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "frontend/gl/GlProgram.h"

namespace frontend {

class OverlayRenderer;
class SceneRenderer;

class EffectsRenderer {
  public:
    EffectsRenderer();  // needs a current OpenGL 3.3 core context
    ~EffectsRenderer();
    EffectsRenderer(const EffectsRenderer&) = delete;
    EffectsRenderer& operator=(const EffectsRenderer&) = delete;

    bool valid() const { return sprites_.valid() && decals_.valid(); }

    // The world's decals and particles, after `scene` drew the frame (its depth is kept).
    void render(const engine::World& world, const SceneRenderer& scene);
    // The screen's tints onto the flat layer.
    void drawScreen(const engine::World& world, OverlayRenderer& overlay, int width,
                    int height) const;

    int drawCalls() const { return drawCalls_; }  // of the last render

  private:
    struct Vertex {
        engine::Vector3 position;
        float u, v;
        uint32_t color;  // premultiplied, as bytes
    };
    void quad(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
              const engine::Vector3& d, const engine::Vector4& color);
    void draw(const GlProgram& program, GLint viewProjection, const float* matrix, size_t first,
              size_t count);

    GlProgram sprites_, decals_;
    GLint spritesViewProjection_ = -1, decalsViewProjection_ = -1;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLuint edges_ = 0;  // the edges' pulse: white, its alpha rising toward the edges
    GLsizeiptr vertexCapacity_ = 0;
    size_t quadCapacity_ = 0;  // quads the index buffer covers
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
};

}  // namespace frontend
