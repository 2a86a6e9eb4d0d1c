/*
 * Draws the world's splats and particles as blended quads, and the dimming and pulse that cover
 * the whole window. The constructor makes the shaders, one index buffer and the edges' texture;
 * each render() then rebuilds the vertices on the processor, decals first and sprites after,
 * uploads them together and draws each group with its own program. That order matters, because a
 * single count marks where the decals end and the sprites begin. Colours are premultiplied by
 * alpha throughout the quads, to match the blend function. drawScreen() is separate and goes
 * through the OverlayRenderer.
 */
#include "frontend/EffectsRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/effects/Effects.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "frontend/OverlayRenderer.h"
#include "frontend/SceneRenderer.h"

namespace frontend {

using engine::Vector3;
using engine::Vector4;

namespace {

constexpr int EDGES_SIZE = 64;          // the edges' texture, pixels a side
constexpr float DECAL_HEIGHT = 0.02f;  // above the ground, against its depth
// Room for both pools when full, so the buffers never have to grow.
constexpr size_t MAX_QUADS = engine::Effects::PARTICLE_CAPACITY + engine::Effects::DECAL_CAPACITY;

// The corners' 0 to 1 coordinates become -1 to 1, which puts the origin in the quad's middle,
// where both fragment shaders measure their distance from.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * 2.0 - 1.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A soft round sprite: strongest in the middle. The colour comes premultiplied.
const char* SPRITE_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float f = max(1.0 - dot(vUv, vUv), 0.0);
    fragColor = vColor * (f * f);
}
)";

// A splat: a lumpy disc, dark in its middle and wet and bright towards its rim (so that it
// reads on dark and light grounds alike), softening into the ground.
const char* DECAL_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = atan(vUv.y, vUv.x);
    float edge = 0.72 + 0.14 * sin(a * 5.0) + 0.08 * sin(a * 11.0 + 1.3);
    float inside = 1.0 - smoothstep(edge - 0.12, edge, r);
    float blob = 1.0 - smoothstep(0.06, 0.16, length(vUv - vec2(-0.58, 0.55)));  // a splash
    float shade = 0.5 + 0.7 * smoothstep(0.2, edge, r);
    fragColor = vColor * max(inside, blob * 0.8) * vec4(vec3(shade), 1.0);
}
)";

// Puts red in the lowest byte and alpha in the highest, which on a little-endian machine is the
// byte order the colour attribute reads. Adding 0.5 rounds to the nearest step: {1, 0.5, 0, 1}
// gives 255, 128, 0, 255, or 0xFF0080FF. Values outside 0 to 1 are clamped so they can't spill
// into the next channel.
uint32_t pack(const Vector4& premultiplied) {
    uint32_t out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const float c = std::clamp(premultiplied[ch], 0.0f, 1.0f);
        out |= static_cast<uint32_t>(c * 255.0f + 0.5f) << (8 * ch);
    }
    return out;
}

}  // namespace

EffectsRenderer::EffectsRenderer()
    : sprites_(VERTEX_SHADER, SPRITE_FRAGMENT), decals_(VERTEX_SHADER, DECAL_FRAGMENT) {
    // Without working shaders no buffer or texture is made; render() makes the same check before
    // it draws.
    if (!valid()) return;
    spritesViewProjection_ = sprites_.uniform("uViewProjection");
    decalsViewProjection_ = decals_.uniform("uViewProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    vertexCapacity_ = static_cast<GLsizeiptr>(MAX_QUADS * 4 * sizeof(Vertex));
    glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes back to 0 to 1, undoing pack().
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // Every quad is two triangles of its four corners, made once for the most there can be.
    std::vector<uint32_t> indices;
    indices.reserve(MAX_QUADS * 6);
    for (uint32_t q = 0; q < MAX_QUADS; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6, 4, 6, 7.
        const uint32_t at = q * 4;
        for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(at + corner);
    }
    // The vertex array remembers this binding, so it must be bound here and released before
    // another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    quadCapacity_ = MAX_QUADS;
    glBindVertexArray(0);
    vertices_.reserve(MAX_QUADS * 4);

    // The edges' pulse: white, clear in the middle, thickening to the edges and the corners.
    std::vector<uint8_t> pixels(static_cast<size_t>(EDGES_SIZE * EDGES_SIZE * 4), 255);
    for (int y = 0; y < EDGES_SIZE; ++y) {
        for (int x = 0; x < EDGES_SIZE; ++x) {
            // Maps a pixel's centre to -1 to 1: pixel 0 gives about -0.98 and pixel 63 about 0.98.
            const auto at = [](int i) {
                return (static_cast<float>(i) + 0.5f) / static_cast<float>(EDGES_SIZE) * 2.0f - 1.0f;
            };
            const float r = std::hypot(at(x), at(y));
            // Clear up to 0.35 from the middle and solid from 1.2, which only the corners reach.
            // The middle of an edge, at about 0.98, gets an alpha of 220.
            const float a = std::clamp((r - 0.35f) / 0.85f, 0.0f, 1.0f);
            pixels[static_cast<size_t>((y * EDGES_SIZE + x) * 4 + 3)] =
                static_cast<uint8_t>(std::sqrt(a) * 255.0f);
        }
    }
    glGenTextures(1, &edges_);
    glBindTexture(GL_TEXTURE_2D, edges_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, EDGES_SIZE, EDGES_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // Only one level is uploaded, and the default minifying filter expects mipmaps; without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The OpenGL context must still be current here.
EffectsRenderer::~EffectsRenderer() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
    if (edges_ != 0) glDeleteTextures(1, &edges_);
}

// The corners go round the outline in order, since the indices split the quad along a to c. The
// colour must already be premultiplied.
void EffectsRenderer::quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                           const Vector4& color) {
    const uint32_t packed = pack(color);
    vertices_.push_back({a, 0.0f, 0.0f, packed});
    vertices_.push_back({b, 1.0f, 0.0f, packed});
    vertices_.push_back({c, 1.0f, 1.0f, packed});
    vertices_.push_back({d, 0.0f, 1.0f, packed});
}

void EffectsRenderer::render(const engine::World& world, const SceneRenderer& scene) {
    // Reset before the early returns, so a frame that draws nothing reports zero calls.
    drawCalls_ = 0;
    const auto* effects = world.findSystem<engine::Effects>();
    const auto* view = world.findSystem<engine::RenderScene>();
    const engine::Camera* camera = view != nullptr ? view->mainCamera() : nullptr;
    if (effects == nullptr || camera == nullptr || !valid()) return;
    const engine::Transform& eye = camera->transform();
    const Vector3 eyePosition = eye.position();
    const Vector3 right = eye.right();
    const Vector3 up = eye.up();

    vertices_.clear();
    for (const engine::Decal& d : effects->decals()) {
        if (!d.alive()) continue;
        const float s = d.strength();
        // The decal's colour is multiplied by its alpha here, and all four by the strength: red
        // 0.8 with alpha 0.5 at strength 0.5 becomes 0.2 with alpha 0.25.
        const Vector4 c{d.color.x * d.color.w * s, d.color.y * d.color.w * s,
                        d.color.z * d.color.w * s, d.color.w * s};
        // Two perpendicular arms flat on the ground, each as long as the radius, turn the splat by
        // its angle.
        const Vector3 across{std::cos(d.angle) * d.radius, 0.0f, std::sin(d.angle) * d.radius};
        const Vector3 along{-across.z, 0.0f, across.x};
        const Vector3 at{d.position.x, DECAL_HEIGHT, d.position.z};
        quad(at - across - along, at + across - along, at + across + along, at - across + along, c);
    }
    // Taken before any particle is added: it is both the number of decals and the first sprite's
    // position.
    const size_t decalQuads = vertices_.size() / 4;
    for (const engine::Particle& p : effects->particles()) {
        if (!p.alive()) continue;
        const float fade = p.fade();
        // Unlike a decal's, this colour is not multiplied by its alpha, so it counts as
        // premultiplied already; with an alpha of 0 it purely adds light.
        const Vector4 c{p.color.x * fade, p.color.y * fade, p.color.z * fade, p.color.w * fade};
        // Half the quad's width, shrinking to half its value as the particle fades: at fade 0.5 it
        // is 0.75 of p.size.
        const float size = p.size * (0.5f + 0.5f * fade);
        if (p.streak > 0.0f) {
            // From where it was `streak` seconds ago to where it is, as wide as it is big.
            const Vector3 tail = p.position - p.velocity * p.streak;
            const Vector3 length = p.position - tail;
            // Perpendicular to both the streak and the line to the eye, so the ribbon turns its
            // flat side to the camera. The product vanishes when the particle stands still or
            // flies straight along that line; the camera's right then takes over, avoiding a
            // division by zero.
            Vector3 side = glm::cross(length, eyePosition - p.position);
            const float sideLength = glm::length(side);
            side = sideLength > 1e-6f ? side * (size / sideLength) : right * size;
            // Lengthens both ends by the size, leaving room for the soft rim. A particle at rest
            // falls back to the same square as one without a streak.
            const Vector3 ahead =
                glm::length(length) > 1e-6f ? glm::normalize(length) * size : up * size;
            quad(tail - side - ahead, tail + side - ahead, p.position + side + ahead,
                 p.position - side + ahead, c);
        } else {
            const Vector3 r = right * size;
            const Vector3 u = up * size;
            quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c);
        }
    }
    const size_t quads = std::min(vertices_.size() / 4, quadCapacity_);
    if (quads == 0) return;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Asking for fresh storage lets the driver avoid waiting for draws that still read the last
    // frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, vertexCapacity_, nullptr, GL_STREAM_DRAW);  // orphan
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)),
                    vertices_.data());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Solid things still hide the effects, but the effects write no depth, so overlapping sprites
    // don't cut holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float* matrix = glm::value_ptr(scene.viewProjection());
    if (decalQuads > 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the splats towards the viewer in depth, as the small height alone can be too
        // little at a distance. It is switched off again before the sprites.
        glPolygonOffset(-1.0f, -4.0f);
        draw(decals_, decalsViewProjection_, matrix, 0, decalQuads);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (quads > decalQuads) draw(sprites_, spritesViewProjection_, matrix, decalQuads, quads - decalQuads);
    // Must be restored, because clearing the depth buffer also obeys this mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void EffectsRenderer::draw(const GlProgram& program, GLint viewProjection, const float* matrix,
                           size_t first, size_t count) {
    program.use();
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, matrix);
    // The offset is in bytes: a first quad of 10 starts 10 * 6 * 4 = 240 bytes into the indices.
    // The caller must have the vertex array bound.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
    ++drawCalls_;
}

void EffectsRenderer::drawScreen(const engine::World& world, OverlayRenderer& overlay, int width,
                                 int height) const {
    const auto* effects = world.findSystem<engine::Effects>();
    if (effects == nullptr) return;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // The dimming goes first, so the pulse lies over it and is not darkened; each is skipped while
    // its alpha is zero.
    if (const float dim = effects->screenDim(); dim > 0.0f)
        overlay.rect(0.0f, 0.0f, w, h, {0.0f, 0.0f, 0.0f, dim});
    if (const Vector4 pulse = effects->screenPulse(); pulse.w > 0.0f)
        overlay.rect(0.0f, 0.0f, w, h, pulse, edges_);
}

}  // namespace frontend
