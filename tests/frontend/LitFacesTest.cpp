// Small parts placed and lit on the CPU send only what the GPU would draw of them, lit as the
// lit shaders light a face.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "art/models/MeshBuilder.h"
#include "frontend/gl/LitFaces.h"

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;
using frontend::appendLitFaces;
using frontend::SceneLight;

namespace {

engine::MeshData unitBox() {
    art::MeshBuilder b;
    b.setColor(1.0f, 1.0f, 1.0f);
    b.box(Vector3{0.0f}, Vector3{0.5f});
    return b.build();
}

SceneLight whiteFromAbove() {
    SceneLight light;
    light.toLight = {0.0f, 1.0f, 0.0f};
    light.color = Vector3{0.6f};
    light.sky = Vector3{0.3f};
    light.groundAmbient = Vector3{0.1f};
    return light;
}

float red(const engine::MeshVertex& v) { return static_cast<float>(v.color & 0xffu) / 255.0f; }

}  // namespace

TEST(LitFaces, ASingleSidedBoxSendsOnlyTheFaceTowardTheEye) {
    // Seen straight along an axis, only the face nearest the eye is drawn (the renderer culls
    // the others), whichever way the box is placed.
    const struct {
        const char* name;
        Vector3 eye;
        Matrix4 model;
    } cases[] = {
        {"from above", {0.0f, 10.0f, 0.0f}, Matrix4(1.0f)},
        {"from below", {0.0f, -10.0f, 0.0f}, Matrix4(1.0f)},
        {"from the side", {10.0f, 0.0f, 0.0f}, Matrix4(1.0f)},
        {"turned and moved", {3.0f, 10.0f, -2.0f},
         glm::rotate(glm::translate(Matrix4(1.0f), Vector3{3.0f, 0.0f, -2.0f}), 1.1f,
                     Vector3{0.0f, 1.0f, 0.0f})},
        {"scaled", {0.0f, 0.0f, -10.0f}, glm::scale(Matrix4(1.0f), Vector3{2.0f, 0.5f, 1.0f})},
    };
    const engine::MeshData box = unitBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::MeshVertex> out;
        appendLitFaces(box, c.model, Vector4{1.0f}, false, c.eye, whiteFromAbove(), out);
        ASSERT_EQ(out.size(), 6u);  // two triangles
        const Vector3 centre(c.model[3]);
        const Vector3 towardEye = glm::normalize(c.eye - centre);
        for (const engine::MeshVertex& v : out)
            EXPECT_NEAR(glm::dot(v.position - centre, towardEye), 0.5f, 1e-4f);
    }
}

TEST(LitFaces, ADoubleSidedPartKeepsBothSidesButNoFlatTriangle) {
    engine::MeshData strip;
    for (const Vector3& p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 0, 1}, Vector3{2, 0, 0}})
        strip.vertices.push_back({p, {0.0f, 0.0f}, 0xffffffffu});
    strip.indices = {0, 2, 1, 0, 1, 3};  // the second lies on a line
    for (const float height : {10.0f, -10.0f}) {
        std::vector<engine::MeshVertex> out;
        appendLitFaces(strip, Matrix4(1.0f), Vector4{1.0f}, true, {0.5f, height, 0.5f},
                       whiteFromAbove(), out);
        EXPECT_EQ(out.size(), 3u) << "seen from " << height;
    }
    std::vector<engine::MeshVertex> single;
    appendLitFaces(strip, Matrix4(1.0f), Vector4{1.0f}, false, {0.5f, 10.0f, 0.5f},
                   whiteFromAbove(), single);
    appendLitFaces(strip, Matrix4(1.0f), Vector4{1.0f}, false, {0.5f, -10.0f, 0.5f},
                   whiteFromAbove(), single);
    EXPECT_EQ(single.size(), 3u);  // one side only
}

TEST(LitFaces, FacesAreLitByTheirTurnTowardTheLightAndOutlinedByTheRim) {
    const engine::MeshData box = unitBox();
    // The colour of the top face, or of the face toward +x when the top is not sent.
    const auto litFrom = [&](const Vector3& eye, const SceneLight& light) {
        std::vector<engine::MeshVertex> out;
        appendLitFaces(box, Matrix4(1.0f), Vector4{1.0f}, false, eye, light, out);
        for (size_t i = 0; i + 2 < out.size(); i += 3) {
            if (out[i].position.y > 0.49f && out[i + 1].position.y > 0.49f &&
                out[i + 2].position.y > 0.49f)
                return red(out[i + 2]);
        }
        return red(out.front());
    };
    const SceneLight plain = whiteFromAbove();
    // The top faces the light: ambient of the sky and full light; a side: half of each ambient.
    EXPECT_NEAR(litFrom({0.0f, 10.0f, 0.0f}, plain), 0.9f, 0.01f);
    EXPECT_NEAR(litFrom({10.0f, 0.0f, 0.0f}, plain), 0.2f, 0.01f);
    // The colour is tinted, and clamped to white.
    std::vector<engine::MeshVertex> tinted;
    appendLitFaces(box, Matrix4(1.0f), Vector4{0.5f, 2.0f, 1.0f, 1.0f}, false, {0.0f, 10.0f, 0.0f},
                   plain, tinted);
    EXPECT_NEAR(red(tinted.front()), 0.45f, 0.01f);
    EXPECT_NEAR(static_cast<float>((tinted.front().color >> 8) & 0xffu) / 255.0f, 0.9f, 0.01f);

    // A dark rim blackens the top seen edge on and leaves it alone seen face on; a pale rim
    // adds its colour there.
    const Vector3 edgeOn{10.0f, 0.52f, 0.0f}, faceOn{0.0f, 10.0f, 0.0f};
    SceneLight dark = plain;
    dark.rim = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(litFrom(edgeOn, dark), 0.0f, 0.01f);
    EXPECT_NEAR(litFrom(faceOn, dark), 0.9f, 0.01f);
    SceneLight pale = plain;
    pale.rim = {0.4f, 0.4f, 0.4f, 0.0f};
    EXPECT_NEAR(litFrom(edgeOn, pale), 1.0f, 0.01f);  // 0.9 lit + 0.4, clamped
    EXPECT_NEAR(litFrom(faceOn, pale), 0.9f, 0.01f);
}
