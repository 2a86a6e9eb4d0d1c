#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderScene.h"

namespace frontend {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

namespace {

// Models whose bounding sphere looks smaller than this (radius over distance, about a tenth of
// the view's height for a 60 degree view) are drawn with fewer triangles.
constexpr float LOD_APPARENT_SIZE = 0.065f;

const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProjection;
uniform float uWorldTexture;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor * iTint;
    // Ground textures repeat every 8 world units.
    vUv = uWorldTexture > 0.5 ? world.xz / 8.0 : aUv;
    gl_Position = uViewProjection * world;
}
)";

// Each triangle is lit by its own face: the normal comes from the screen-space slopes of the
// world position, turned toward the eye (the world's handedness does not matter then).
const char* FRAGMENT_SHADER = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uEmissive;
uniform float uWorldTexture;
uniform vec3 uEye;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 texel = uTextured > 0.5 ? texture(uTexture, vUv) : vec4(1.0);
    // Ground: the same texture at a much larger scale shades it unevenly, so its repeats
    // do not show.
    if (uWorldTexture > 0.5) texel.rgb *= 0.7 + 0.6 * texture(uTexture, vUv * 0.11 + 0.37).g;
    vec3 light = vec3(1.0);
    if (uEmissive < 0.5) {
        // The ground faces up; everything else by its face.
        vec3 n = vec3(0.0, 1.0, 0.0);
        if (uWorldTexture < 0.5) {
            n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
            if (dot(n, uEye - vWorld) < 0.0) n = -n;
        }
        float diffuse = max(dot(n, uLightDirection), 0.0);
        light = mix(uGround, uSky, n.y * 0.5 + 0.5) + uLightColor * diffuse;
    }
    fragColor = vec4(vColor.rgb * light, vColor.a) * texel;
}
)";

float maxScale(const Matrix4& m) {
    return std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// The six planes of the view volume (inward normals), from a view-projection matrix.
void frustumPlanes(const Matrix4& vp, Vector4 planes[6]) {
    const Matrix4 t = glm::transpose(vp);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (int i = 0; i < 6; ++i)
        planes[i] /= glm::length(Vector3(planes[i]));
}

bool sphereVisible(const Vector4 planes[6], const Vector3& center, float radius) {
    for (int i = 0; i < 6; ++i) {
        if (glm::dot(Vector3(planes[i]), center) + planes[i].w < -radius) return false;
    }
    return true;
}

}  // namespace

SceneRenderer::SceneRenderer(const ModelLibrary& library, TextureCache& textures)
    : library_(library), textures_(textures) {
    program_ = std::make_unique<GlProgram>(VERTEX_SHADER, FRAGMENT_SHADER);
    if (!program_->valid()) return;
    uViewProjection_ = program_->uniform("uViewProjection");
    uLightDirection_ = program_->uniform("uLightDirection");
    uLightColor_ = program_->uniform("uLightColor");
    uSky_ = program_->uniform("uSky");
    uGround_ = program_->uniform("uGround");
    uEmissive_ = program_->uniform("uEmissive");
    uEye_ = program_->uniform("uEye");
    uWorldTexture_ = program_->uniform("uWorldTexture");
    uTextured_ = program_->uniform("uTextured");
    uTexture_ = program_->uniform("uTexture");
    glGenBuffers(1, &instanceBuffer_);
    for (const PartMesh& part : library_.meshes()) {
        GpuMesh mesh;
        mesh.emissive = part.data.emissive;
        mesh.additive = part.additive;
        mesh.worldTexture = part.data.worldTextureSpace;
        mesh.texture = part.texture;
        uploadMesh(part.data, mesh);
    }
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
}

int SceneRenderer::uploadMesh(const engine::MeshData& data, GpuMesh mesh) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    const GLsizei stride = sizeof(engine::MeshVertex);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(engine::MeshVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(engine::MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(engine::MeshVertex, color)));
    for (GLuint i = 4; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    updateMesh(mesh, data);
    meshes_.push_back(mesh);
    return static_cast<int>(meshes_.size()) - 1;
}

void SceneRenderer::updateMesh(GpuMesh& mesh, const engine::MeshData& data) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(engine::MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    mesh.emissive = data.emissive;
    mesh.worldTexture = data.worldTextureSpace;
}

int SceneRenderer::contentMesh(const engine::World& world, const std::string& name) {
    const auto* resources = world.findSystem<engine::RenderResources>();
    const engine::MeshData* data = resources ? resources->mesh(name) : nullptr;
    if (data == nullptr) return -1;
    const uint64_t revision = resources->meshRevision(name);
    const auto it = contentMeshes_.find(name);
    if (it != contentMeshes_.end()) {
        GpuMesh& mesh = meshes_[static_cast<size_t>(it->second)];
        if (mesh.revision != revision) {
            glBindVertexArray(0);
            updateMesh(mesh, *data);
            mesh.revision = revision;
        }
        return it->second;
    }
    GpuMesh mesh;
    mesh.revision = revision;
    const int index = uploadMesh(*data, mesh);
    contentMeshes_[name] = index;
    return index;
}

void SceneRenderer::add(int mesh, GLuint textureId, bool blend, const Instance& instance) {
    const GpuMesh& gpu = meshes_[static_cast<size_t>(mesh)];
    Pass pass = Pass::OPAQUE;
    if (gpu.additive) {
        pass = Pass::ADDITIVE;
    } else if (mesh == library_.shadowMesh()) {
        pass = Pass::SHADOW;
    } else if (blend || instance.tint.w < 0.999f) {
        pass = Pass::BLEND;
    }
    const uint64_t key = (static_cast<uint64_t>(mesh) << 34) |
                         (static_cast<uint64_t>(textureId) << 2) | static_cast<uint64_t>(pass);
    auto [it, inserted] = bucketIndex_.try_emplace(key, buckets_.size());
    if (inserted) buckets_.push_back({mesh, textureId, pass, {}});
    buckets_[it->second].instances.push_back(instance);
}

void SceneRenderer::render(engine::World& world, int width, int height, const PoseReader& poses) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    stats_ = {};
    glViewport(0, 0, width_, height_);
    glClearColor(0.05f, 0.045f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto* scene = world.findSystem<engine::RenderScene>();
    engine::Camera* camera = scene ? scene->mainCamera() : nullptr;
    if (camera == nullptr || !valid()) return;

    // The world is left-handed (+z forward on screen, +x right); OpenGL's eye space looks down
    // -z, so the view mirrors z and front faces wind clockwise on screen.
    const engine::Transform& eye = camera->transform();
    const Vector3 eyePosition = eye.position();
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), eyePosition) * glm::mat4_cast(eye.rotation());
    const Matrix4 view =
        glm::scale(Matrix4(1.0f), Vector3{1.0f, 1.0f, -1.0f}) * glm::inverse(cameraToWorld);
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    const Matrix4 projection =
        glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), aspect,
                         std::max(0.001f, camera->nearClipPlane),
                         std::max(camera->nearClipPlane + 0.01f, camera->farClipPlane));
    viewProjection_ = projection * view;
    eye_ = eyePosition;
    tanHalfFov_ = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    Vector4 planes[6];
    frustumPlanes(viewProjection_, planes);

    for (Bucket& bucket : buckets_)
        bucket.instances.clear();
    const float clock = static_cast<float>(world.time());
    for (engine::MeshRenderer* renderer : scene->renderers()) {
        if (renderer->mesh.empty()) continue;
        const engine::GameObject& object = renderer->gameObject();
        const Matrix4 toWorld = object.transform().localToWorldMatrix();
        const Vector3 position(toWorld[3]);
        const float scale = maxScale(toWorld);
        const Model* model = library_.find(renderer->mesh);
        const Vector4 colour = renderer->material.color;
        const bool blend = colour.w < 0.999f;
        const GLuint overrideTexture = textures_.get(world, renderer->material.mainTexture);
        if (model != nullptr) {
            if (!sphereVisible(planes, position, model->boundingRadius * scale)) continue;
            PoseInput pose = poses.read(object, clock);
            const float apparent = model->boundingRadius * scale /
                                   std::max(0.01f, glm::length(position - eyePosition));
            pose.lod = apparent < LOD_APPARENT_SIZE ? 1 : 0;
            parts_.clear();
            model->pose(pose, parts_);
            for (const PartInstance& part : parts_) {
                const GpuMesh& gpu = meshes_[static_cast<size_t>(part.mesh)];
                const GLuint tex = overrideTexture != 0 && !gpu.additive
                                       ? overrideTexture
                                       : textures_.get(world, gpu.texture);
                add(part.mesh, tex, blend, {toWorld * part.local, part.tint * colour});
            }
            if (model->shadowRadius > 0.0f) {
                const float lift = std::clamp(1.0f - position.y / 4.0f, 0.2f, 1.0f);
                const float r = model->shadowRadius * scale * (0.6f + 0.4f * lift);
                Matrix4 shadow =
                    glm::translate(Matrix4(1.0f), Vector3{position.x, 0.03f, position.z});
                shadow = glm::scale(shadow, Vector3{r, 1.0f, r});
                add(library_.shadowMesh(), textures_.get(world, TEXTURE_BLOB), true,
                    {shadow, Vector4{1.0f, 1.0f, 1.0f, lift * colour.w}});
            }
        } else {
            const int mesh = contentMesh(world, renderer->mesh);
            if (mesh < 0) continue;
            const auto* resources = world.findSystem<engine::RenderResources>();
            const engine::MeshData* data = resources->mesh(renderer->mesh);
            if (!sphereVisible(planes, position, data->boundingRadius * scale)) continue;
            add(mesh, overrideTexture, blend, {toWorld, colour});
            if (data->shadowRadius > 0.0f) {
                const float r = data->shadowRadius * scale;
                Matrix4 shadow =
                    glm::translate(Matrix4(1.0f), Vector3{position.x, 0.03f, position.z});
                add(library_.shadowMesh(), textures_.get(world, TEXTURE_BLOB), true,
                    {glm::scale(shadow, Vector3{r, 1.0f, r}), Vector4{1.0f}});
            }
        }
        ++stats_.objects;
    }

    // One upload for the frame, bucket after bucket in the order the passes draw them.
    upload_.clear();
    for (const Pass pass : {Pass::OPAQUE, Pass::SHADOW, Pass::BLEND, Pass::ADDITIVE}) {
        for (const Bucket& bucket : buckets_) {
            if (bucket.pass == pass)
                upload_.insert(upload_.end(), bucket.instances.begin(), bucket.instances.end());
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance));
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, upload_.data());

    program_->use();
    // Light from high above, a little from the left and the bottom of the screen.
    const Vector3 toLight = glm::normalize(Vector3{-0.35f, 0.85f, -0.4f});
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3f(uLightDirection_, toLight.x, toLight.y, toLight.z);
    glUniform3f(uEye_, eyePosition.x, eyePosition.y, eyePosition.z);
    glUniform3f(uLightColor_, 0.95f, 0.88f, 0.78f);
    glUniform3f(uSky_, 0.42f, 0.45f, 0.55f);
    glUniform3f(uGround_, 0.22f, 0.17f, 0.16f);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    GLsizeiptr offset = 0;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawPass(Pass::OPAQUE, offset);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    drawPass(Pass::SHADOW, offset);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawPass(Pass::BLEND, offset);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawPass(Pass::ADDITIVE, offset);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void SceneRenderer::drawPass(Pass pass, GLsizeiptr& offset) {
    for (const Bucket& bucket : buckets_) {
        if (bucket.pass != pass || bucket.instances.empty()) continue;
        const GpuMesh& mesh = meshes_[static_cast<size_t>(bucket.mesh)];
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(
                                      offset + static_cast<GLsizeiptr>(column * sizeof(Vector4))));
        }
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(
                                  offset + static_cast<GLsizeiptr>(offsetof(Instance, tint))));
        glUniform1f(uEmissive_, mesh.emissive ? 1.0f : 0.0f);
        glUniform1f(uWorldTexture_, mesh.worldTexture ? 1.0f : 0.0f);
        glUniform1f(uTextured_, bucket.texture != 0 ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, bucket.texture);
        const auto count = static_cast<GLsizei>(bucket.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        offset += static_cast<GLsizeiptr>(bucket.instances.size() * sizeof(Instance));
        ++stats_.drawCalls;
        stats_.instances += count;
        stats_.triangles += static_cast<int64_t>(mesh.indexCount / 3) * count;
    }
}

bool SceneRenderer::worldToScreen(const Vector3& world, engine::Vector2& pixel) const {
    const Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
    if (clip.w <= 1e-6f) return false;
    const Vector3 ndc = Vector3(clip) / clip.w;
    pixel = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width_),
             (0.5f - ndc.y * 0.5f) * static_cast<float>(height_)};
    return true;
}

float SceneRenderer::pixelsPerUnitAt(const Vector3& world) const {
    const float distance = std::max(0.01f, glm::length(world - eye_));
    return static_cast<float>(height_) / (2.0f * distance * tanHalfFov_);
}

}  // namespace frontend
