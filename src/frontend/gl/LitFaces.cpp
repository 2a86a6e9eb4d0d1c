/*
 * Moves a small mesh into the world on the CPU and writes the light into its vertex colours, one
 * shade for each face. Each kept triangle is appended with three corners of its own, because
 * neighbours sharing a corner may need different colours.
 */
#include "frontend/gl/LitFaces.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace frontend {

using engine::Vector3;
using engine::Vector4;

std::pair<Vector3, Vector3> SceneLight::onFace(const Vector3& n, const Vector3& toEye) const {
    const float diffuse = std::max(glm::dot(n, toLight), 0.0f);
    // The normal's y from -1 to 1 becomes a weight from 0 to 1: a face looking up takes the sky,
    // one looking sideways half of each.
    const Vector3 lit = glm::mix(groundAmbient, sky, n.y * 0.5f + 0.5f) + color * diffuse;
    // Zero for a face seen head on, rising to 1 as it turns edge on.
    const float edge = glm::smoothstep(rimFrom, rimTo, 1.0f - glm::dot(n, toEye));
    return {lit * (1.0f - rim.w * edge), Vector3(rim) * edge};
}

void appendLitFaces(const engine::MeshData& mesh, const engine::Matrix4& model,
                    const Vector4& tint, bool doubleSided, const Vector3& eye,
                    const SceneLight& light, std::vector<engine::MeshVertex>& out) {
    // The array below has a fixed size, and builds without asserts don't check it, so callers must
    // keep to the limit.
    assert(mesh.vertices.size() <= LIT_FACES_MAX_VERTICES);
    const Vector4 clamped = glm::clamp(tint, Vector4{0.0f}, Vector4{1.0f});
    std::array<Vector3, LIT_FACES_MAX_VERTICES> placed;
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        placed[i] = Vector3(model * Vector4(mesh.vertices[i].position, 1.0f));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t corners[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        const Vector3& a = placed[corners[0]];
        const Vector3& b = placed[corners[1]];
        const Vector3& c = placed[corners[2]];
        const Vector3 across = glm::cross(b - a, c - a);
        const float length = glm::length(across);
        // The same side as the renderer culls: clockwise on screen is the front.
        const float facing = glm::dot(across, eye - a);
        if (length <= 1e-12f || (!doubleSided && facing < 0.0f)) continue;
        // A back face that is kept gets its normal turned toward the eye, so it is lit as the side
        // being seen.
        const Vector3 n = (facing < 0.0f ? -across : across) / length;
        const auto [multiply, glow] = light.onFace(n, glm::normalize(eye - (a + b + c) / 3.0f));
        const Vector4 times = clamped * Vector4(multiply, 1.0f);
        const Vector4 plus = Vector4(glow * 255.0f, 0.0f);
        for (const uint32_t corner : corners) {
            engine::MeshVertex v = mesh.vertices[corner];
            v.position = placed[corner];
            uint32_t colour = 0;
            for (int ch = 0; ch < 4; ++ch) {
                // Works in byte units: a channel of 200 times 0.5 plus 30 gives 130. The glow adds
                // nothing to alpha.
                const float channel = std::min(
                    255.0f,
                    static_cast<float>((v.color >> (8 * ch)) & 0xffu) * times[ch] + plus[ch]);
                colour |= static_cast<uint32_t>(channel + 0.5f) << (8 * ch);
            }
            v.color = colour;
            out.push_back(v);
        }
    }
}

}  // namespace frontend
