/*
 * Collects rectangles, polygons and texts as triangles and draws them in batches, each with one
 * texture. begin() empties the queue and sets the screen size; rect(), polygon() and text() add
 * vertices, and flush() runs when the texture changes and again at end(). Shapes therefore appear
 * in the order they were queued, later ones on top. Plain colour goes through the same shader with
 * a white texture, so there is a single drawing path.
 */
#include "frontend/OverlayRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "frontend/gl/Mipmaps.h"

namespace frontend {

using engine::Vector2;
using engine::Vector4;

namespace {

// Turns pixels into clip space and flips y: on an 800x600 screen (0, 0) becomes (-1, 1) and (800,
// 600) becomes (1, -1).
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* FRAGMENT_SHADER = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Builds a white square whose shape lies in the alpha alone, so filtering never mixes a dark
// colour into the rim and the vertex colour tints it. `alpha` gets the distance from the centre: 1
// at the middle of a side, about 1.41 towards the corners. Its answer is clamped, so it may run
// outside 0 to 1.
GLuint makeTexture(int size, float (*alpha)(float r)) {
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4), 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx =
                (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float dy =
                (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float a = std::clamp(alpha(std::hypot(dx, dy)), 0.0f, 1.0f);
            pixels[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<uint8_t>(a * 255.0f);
        }
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    uploadMipmapped(size, size, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

OverlayRenderer::OverlayRenderer() {
    program_ = std::make_unique<GlProgram>(VERTEX_SHADER, FRAGMENT_SHADER);
    uScreen_ = program_->uniform("uScreen");
    uTexture_ = program_->uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this call, so buffer_ has to be bound first.
    // The offsets follow Vertex, and a change there has to be matched here and in the shader's
    // locations.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glBindVertexArray(0);
    // Multiplying by white leaves the vertex colour as it is.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Alpha stays full up to r = 1 - 1/24, about 0.958, and falls to 0 at r = 1. With a radius of
    // 64 texels the soft rim is about 2.7 texels wide.
    disc_ = makeTexture(128, [](float r) { return (1.0f - r) * 24.0f; });
}

// Needs the OpenGL context still current, so this object has to go before the window.
OverlayRenderer::~OverlayRenderer() {
    const GLuint textures[2] = {white_, disc_};
    glDeleteTextures(2, textures);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void OverlayRenderer::begin(int width, int height) {
    // At least 1, because the vertex shader divides by the screen size. Vertices left from a frame
    // without end() are dropped, not drawn.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    vertices_.clear();
    currentTexture_ = white_;
}

void OverlayRenderer::rect(float x, float y, float w, float h, const Vector4& colour,
                           GLuint texture, const Vector4& uv, float degrees) {
    const GLuint id = texture == 0 ? white_ : texture;
    // What is queued belongs to the old texture and has to be drawn before the switch. Shapes
    // sharing a texture are cheapest when queued one after another.
    if (id != currentTexture_) {
        flush();
        currentTexture_ = id;
    }
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    // At 90 degrees c is 0 and s is 1, so the middle of the right side, dx = w / 2, lands w / 2
    // below the centre.
    const float c = std::cos(degrees * engine::DEG2RAD), s = std::sin(degrees * engine::DEG2RAD);
    const auto corner = [&](float dx, float dy, float u, float v) {
        // Screen y grows downward, so a positive angle turns clockwise as seen.
        return Vertex{cx + dx * c - dy * s, cy + dx * s + dy * c, u, v, colour};
    };
    // Top left, top right, bottom right and bottom left; the two triangles share the diagonal from
    // a to d.
    const Vertex a = corner(-w * 0.5f, -h * 0.5f, uv.x, uv.y);
    const Vertex b = corner(w * 0.5f, -h * 0.5f, uv.z, uv.y);
    const Vertex d = corner(w * 0.5f, h * 0.5f, uv.z, uv.w);
    const Vertex e = corner(-w * 0.5f, h * 0.5f, uv.x, uv.w);
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void OverlayRenderer::polygon(const Vector2* points, const Vector2* uvs, int count,
                              const Vector4& colour, GLuint texture) {
    // Outside 3 to 64 points nothing is drawn. `uvs` needs `count` entries even for plain colour,
    // since they are read either way.
    if (count < 3 || count > 64) return;
    const GLuint id = texture == 0 ? white_ : texture;
    if (id != currentTexture_) {
        flush();
        currentTexture_ = id;
    }
    const auto corner = [&](int i) {
        return Vertex{points[i].x, points[i].y, uvs[i].x, uvs[i].y, colour};
    };
    // Five points give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4), which fill the shape only
    // if it is convex.
    for (int i = 1; i + 1 < count; ++i)
        vertices_.insert(vertices_.end(), {corner(0), corner(i), corner(i + 1)});
}

Vector2 OverlayRenderer::text(TextCache& cache, const std::string& text, int pixelSize, float x,
                              float y, const Vector4& colour, Align align, bool bold) {
    // The alignment counts twice: here for the lines within the text, and below for the whole
    // block against x.
    const auto lines = align == Align::LEFT     ? TextCache::LineAlign::LEFT
                       : align == Align::CENTER ? TextCache::LineAlign::CENTER
                                                : TextCache::LineAlign::RIGHT;
    const TextCache::Text* rendered = cache.get(text, pixelSize, bold, lines);
    if (rendered == nullptr) return {0.0f, 0.0f};
    const auto w = static_cast<float>(rendered->width), h = static_cast<float>(rendered->height);
    const float left = align == Align::LEFT ? x : align == Align::CENTER ? x - w * 0.5f : x - w;
    // Whole pixels keep the texels on the screen's pixels, or filtering would blur the letters: a
    // text 101 wide centred on 400 starts at 350, not 349.5. Only the texture's id is queued, so
    // the texture must live until the flush.
    rect(std::round(left), std::round(y), w, h, colour, rendered->texture);
    return {w, h};
}

void OverlayRenderer::flush() {
    // The queue is emptied even if the shader did not build, or it would grow with each shape.
    if (vertices_.empty() || !program_->valid()) {
        vertices_.clear();
        return;
    }
    program_->use();
    glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, currentTexture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Handing over the whole store anew lets the driver give fresh memory instead of waiting for
    // an earlier batch still being drawn.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // These states are not put back, so code drawing the scene afterwards has to set its own.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: a source of 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
}

// The last batch has no texture change after it to flush it, so without this call it would not
// appear.
void OverlayRenderer::end() {
    flush();
}

}  // namespace frontend
