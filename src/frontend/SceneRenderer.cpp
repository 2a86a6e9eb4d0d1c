/*
 * Draws a world's visible objects with instanced OpenGL calls and tells where world points land on
 * screen. Each frame, render sets up the view, culls and sorts the scene into visible_, then
 * places and draws in two rounds: ground objects first, the others after. Instances sharing mesh,
 * texture and pass gather in a bucket, while small plain meshes are lit on the processor and
 * joined into streams. orderAndUpload packs the buckets into one buffer that the draw calls walk
 * with a running byte offset, so they must follow the order of the upload.
 */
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
#include "art/ArtNames.h"
#include "engine/render/RenderScene.h"
#include "frontend/GroundTexture.h"
#include "frontend/gl/FlatFaces.h"
#include "frontend/gl/LitFaces.h"

namespace frontend {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

namespace {

// Models that look smaller than this standing (radius over distance; 0.08 is about 50 pixels
// across on a 720 pixel high, 60 degree view) are drawn with fewer triangles: seen from above
// at that size a leg in one piece reads like a bent one, and thin triangles are what a software
// renderer pays most for, a partly covered block of pixels at a time.
constexpr float LOD_APPARENT_SIZE = 0.08f;

// The ground is read from one level of its texture: the smallest whose texels are at least this
// dense against the pixels at the far edge of the view (a little coarser than the pixels
// blurs less than a finer level shimmers and costs).
constexpr float GROUND_SHARPNESS = 0.8f;
// World units a baked ground texture spans: its tile repeats every 8 of them.
constexpr float GROUND_SPAN = 8.0f * GROUND_TILES;

// The shaders, compiled once for each kind of surface (see Shading): uniform branches cost a
// software renderer on every pixel, so each kind gets only the work it needs.
const char* VERTEX_SHADER = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec4 uRim;
out vec4 vColor;
out vec2 vUv;
flat out vec3 vLight;
flat out vec3 vGlow;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vColor = aColor * iTint;
    vGlow = vec3(0.0);
#if LIT
    // Each triangle by its own face: the normal its last corner carries, placed by the model's
    // cofactor matrix and turned toward the eye (so the world's handedness does not matter).
    mat3 m = mat3(iModel);
    vec3 n = normalize(cross(m[1], m[2]) * aNormal.x + cross(m[2], m[0]) * aNormal.y +
                       cross(m[0], m[1]) * aNormal.z);
    vec3 toEye = normalize(uEye - world.xyz);
    if (dot(n, toEye) < 0.0) n = -n;
    vLight = mix(uGround, uSky, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uLightDirection), 0.0);
    // Faces turned away from the eye outline the model against the ground: darker on a light
    // ground, lit by a pale rim on a dark one.
    float rim = smoothstep(RIM_FROM, RIM_TO, 1.0 - dot(n, toEye));
    vLight *= 1.0 - uRim.a * rim;
    vGlow = uRim.rgb * rim;
#else
    vLight = vec3(1.0);
#endif
#if GROUND
    // The ground faces straight up: its light is the same everywhere, worked out here once,
    // with the scale its baked texture was divided by.
    vColor.rgb *= (uSky + uLightColor * max(uLightDirection.y, 0.0)) * GROUND_BRIGHTEST;
    vUv = world.xz / GROUND_SPAN;
#else
    vUv = aUv;
#endif
#if SILHOUETTE
    // One flat colour, brought toward the eye so that only what really covers it hides it.
    vColor = iTint;
    world.xyz += normalize(uEye - world.xyz) * SILHOUETTE_LIFT;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Lit surfaces take their light from the vertex stage, one value a triangle. The ground comes
// lit from the vertices too, its texture baked with the unevenness that hides the repeats.
// Blob shadows need no texture: their darkness falls off with the distance r from the middle as
// (1 - r^2)^1.5, less what it still is at the mesh's reach so that it fades to nothing there.
const char* FRAGMENT_SHADER = R"(
in vec4 vColor;
in vec2 vUv;
flat in vec3 vLight;
flat in vec3 vGlow;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#if SHADOW
    vec2 p = (vUv * 2.0 - 1.0) * SHADOW_REACH;
    float inside = max(1.0 - dot(p, p), 0.0);
    float dark = max(inside * sqrt(inside) - SHADOW_TAIL, 0.0) * (0.75 / (1.0 - SHADOW_TAIL));
    fragColor = vec4(0.0, 0.0, 0.0, dark * vColor.a);
#else
    vec4 colour = vColor;
#if TEXTURED
    colour *= texture(uTexture, vUv);
#endif
#if LIT
    colour.rgb = colour.rgb * vLight + vGlow;
#endif
    fragColor = colour;
#endif
}
)";

// The defines of each Shading, in its order.
const char* SHADING_DEFINES[] = {
    "#define LIT 1\n#define TEXTURED 0\n#define GROUND 0\n#define SHADOW 0\n#define SILHOUETTE 0\n",
    "#define LIT 1\n#define TEXTURED 1\n#define GROUND 0\n#define SHADOW 0\n#define SILHOUETTE 0\n",
    "#define LIT 0\n#define TEXTURED 0\n#define GROUND 0\n#define SHADOW 0\n#define SILHOUETTE 0\n",
    "#define LIT 0\n#define TEXTURED 1\n#define GROUND 0\n#define SHADOW 0\n#define SILHOUETTE 0\n",
    "#define LIT 0\n#define TEXTURED 1\n#define GROUND 1\n#define SHADOW 0\n#define SILHOUETTE 0\n",
    "#define LIT 0\n#define TEXTURED 0\n#define GROUND 0\n#define SHADOW 1\n#define SILHOUETTE 0\n",
    "#define LIT 0\n#define TEXTURED 0\n#define GROUND 0\n#define SHADOW 0\n#define SILHOUETTE 1\n",
};

// Light from high above, a little from the left and the bottom of the screen, and the ambient
// that blends from the sky above to the ground below.
const Vector3 TO_LIGHT = glm::normalize(Vector3{-0.35f, 0.85f, -0.4f});
// These colours reach the faces by two ways, as uniforms set in render and through light_ for
// appendLitFaces, so streamed and instanced models match only while both take them from here.
constexpr Vector3 LIGHT_COLOR{0.95f, 0.88f, 0.78f};
constexpr Vector3 SKY{0.42f, 0.45f, 0.55f};
constexpr Vector3 GROUND_AMBIENT{0.22f, 0.17f, 0.16f};

// The outline of lit models: faces turned from the eye by 1 - cos(angle) between these take
// the rim, fully past the second.
constexpr float RIM_FROM = 0.45f, RIM_TO = 0.85f;
// Grounds brighter than this (mean luminance of their texture, lit) take a dark rim, the others
// a pale one.
constexpr float LIGHT_GROUND = 0.38f;
// Where the rim is full, the shader leaves 1 - 0.6 = 0.4 of the light; the zero colour adds no
// glow.
constexpr Vector4 DARK_RIM{0.0f, 0.0f, 0.0f, 0.6f};   // darkens by its alpha
// The zero alpha leaves the light as it is, so this rim can only brighten.
constexpr Vector4 PALE_RIM{0.4f, 0.42f, 0.48f, 0.0f};  // adds its colour
// The survivor where something covers it: a pale blue shape, drawn only where it lies more
// than SILHOUETTE_LIFT world units behind what is in front.
constexpr Vector4 SILHOUETTE_COLOR{0.45f, 0.85f, 1.0f, 0.6f};
// In world units, along the line to the eye. It also keeps the survivor's own surface, already in
// the depth buffer, from counting as cover for parts less than this far behind it.
constexpr float SILHOUETTE_LIFT = 0.5f;
// The blob shadow's darkness left at its reach, taken off everywhere.
const float SHADOW_TAIL = std::pow(1.0f - art::SHADOW_REACH * art::SHADOW_REACH, 1.5f);

// The longest of the matrix's three axis columns. With axes stretched by 1, 3 and 2 it is 3, so a
// radius of 0.5 grows to 1.5 and the sphere still holds the stretched model.
float maxScale(const Matrix4& m) {
    return std::max(
        {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// The six planes of the view volume (inward normals), from a view-projection matrix.
void frustumPlanes(const Matrix4& vp, std::array<Vector4, 6>& planes) {
    // GLM stores columns, so the transpose makes t[i] the matrix's row i. A point's clip x is its
    // product with row 0 and its clip w that with row 3, so the left limit, x >= -w, becomes (row
    // 3 + row 0) >= 0; the other five follow the same way.
    const Matrix4 t = glm::transpose(vp);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // With normals of length one, a plane's product with a point is a distance in world units,
    // which sphereVisible compares with a radius.
    for (Vector4& plane : planes)
        plane /= glm::length(Vector3(plane));
}

// Rejects a sphere only when it lies wholly outside one plane: at distance -2 a radius of 1.5 is
// dropped, at -1 it is kept. A sphere just outside a corner of the view can pass, which costs a
// draw but loses nothing visible.
bool sphereVisible(const std::array<Vector4, 6>& planes, const Vector3& center, float radius) {
    for (const Vector4& plane : planes) {
        if (glm::dot(Vector3(plane), center) + plane.w < -radius) return false;
    }
    return true;
}

}  // namespace

// Needs a current OpenGL context: it compiles the shader variants, then sends the library's meshes
// to the card, where they stay until the destructor.
SceneRenderer::SceneRenderer(const art::ModelLibrary& library, TextureCache& textures)
    : library_(library), textures_(textures) {
    // appendLitFaces lights streamed meshes from this copy of the values. Its rim colour is
    // missing here because it depends on the ground, and render fills it in each frame.
    light_.toLight = TO_LIGHT;
    light_.color = LIGHT_COLOR;
    light_.sky = SKY;
    light_.groundAmbient = GROUND_AMBIENT;
    light_.rimFrom = RIM_FROM;
    light_.rimTo = RIM_TO;
    for (size_t i = 0; i < shadings_.size(); ++i) {
        // The #version line must stand first in GLSL source, so the defines go between it and the
        // shader text. Passing the constants this way keeps a single value for both languages.
        const std::string header = std::string("#version 330 core\n") + SHADING_DEFINES[i] +
                                   "#define GROUND_SPAN " + std::to_string(GROUND_SPAN) +
                                   "\n#define GROUND_BRIGHTEST " +
                                   std::to_string(GROUND_BRIGHTEST) + "\n#define RIM_FROM " +
                                   std::to_string(RIM_FROM) + "\n#define RIM_TO " +
                                   std::to_string(RIM_TO) + "\n#define SILHOUETTE_LIFT " +
                                   std::to_string(SILHOUETTE_LIFT) + "\n#define SHADOW_REACH " +
                                   std::to_string(art::SHADOW_REACH) + "\n#define SHADOW_TAIL " +
                                   std::to_string(SHADOW_TAIL) + "\n";
        Shading& shading = shadings_[i];
        shading.program = std::make_unique<GlProgram>((header + VERTEX_SHADER).c_str(),
                                                      (header + FRAGMENT_SHADER).c_str());
        // The first program that fails ends the constructor before a buffer is made or a mesh is
        // sent; render checks valid() before it draws.
        if (!shading.program->valid()) return;
        // Variants leave out code, so some of these uniforms are unused in some programs. OpenGL
        // reports location -1 for those and ignores what is written to it, which lets render set
        // the full list on each program.
        shading.viewProjection = shading.program->uniform("uViewProjection");
        shading.lightDirection = shading.program->uniform("uLightDirection");
        shading.lightColor = shading.program->uniform("uLightColor");
        shading.sky = shading.program->uniform("uSky");
        shading.ground = shading.program->uniform("uGround");
        shading.eye = shading.program->uniform("uEye");
        shading.texture = shading.program->uniform("uTexture");
        shading.rim = shading.program->uniform("uRim");
    }
    glGenBuffers(1, &instanceBuffer_);
    // A sampler object overrides the filtering stored in a texture while it is bound. Plain
    // GL_LINEAR for shrinking reads the base level alone, the one useGroundLevel picks, and
    // repeating is needed because ground coordinates run far beyond 0 to 1.
    glGenSamplers(1, &baseLevelSampler_);
    glSamplerParameteri(baseLevelSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(baseLevelSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(baseLevelSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(baseLevelSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVertexBuffer_);
    // The vertex array remembers the buffer bound when each pointer is set, so drawStreams can
    // refill that buffer without describing it again. Attribute 1 and attributes 4 to 8 stay
    // disabled: the unlit shader reads no normal, and drawStreams sets constants for the instance
    // values.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer_);
    {
        const GLsizei stride = sizeof(engine::MeshVertex);
        const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(engine::MeshVertex, position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(engine::MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE maps the colour bytes from 0..255 to 0..1.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              at(offsetof(engine::MeshVertex, color)));
    }
    glBindVertexArray(0);
    // Library meshes go in first and in the library's order, so a part's mesh number is also its
    // index in meshes_ and in streamable_. Content meshes are appended after them.
    for (const art::PartMesh& part : library_.meshes()) {
        GpuMesh mesh;
        mesh.emissive = part.data.emissive;
        mesh.additive = part.additive;
        mesh.worldTexture = part.data.worldTextureSpace;
        mesh.texture = part.texture;
        uploadMesh(part.data, mesh);
        // Only lit, untextured meshes with few vertices are streamed: drawStreams uses one
        // untextured program for everything, and the processor has to transform and light each
        // vertex every frame.
        const bool small = part.data.vertices.size() <= STREAM_MAX_VERTICES && !part.additive &&
                           !part.data.emissive && !part.data.worldTextureSpace &&
                           part.texture.empty();
        // The pointer looks into the library's own data, which must stay in place as long as this
        // renderer is used. A null entry keeps the indices in step with meshes_.
        streamable_.push_back(small ? &part.data : nullptr);
    }
}

// The context that owns these objects must still be current. Deleting the name 0 is ignored by
// OpenGL.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.normalBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    glDeleteSamplers(1, &baseLevelSampler_);
    glDeleteBuffers(1, &streamVertexBuffer_);
    glDeleteVertexArrays(1, &streamVao_);
}

// Makes the buffers and the vertex array for a mesh, fills them through updateMesh and returns its
// index in meshes_. Each caller must then push one entry to streamable_, or the two lists fall out
// of step.
int SceneRenderer::uploadMesh(const engine::MeshData& data, GpuMesh mesh) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.normalBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vao);
    // Normals sit in a buffer of their own, packed tightly, so this pointer must be set while that
    // buffer is bound and before the vertex buffer replaces it.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.normalBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    // The index buffer binding is part of the vertex array's state, so it has to happen while
    // mesh.vao is bound.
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
    // Attributes 4 to 7 are the columns of the instance matrix and 8 is the tint. A divisor of 1
    // moves them on once an instance instead of once a vertex. Their pointers are left to
    // bindInstances, as the place in the buffer changes with each draw.
    for (GLuint i = 4; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    updateMesh(mesh, data);
    meshes_.push_back(mesh);
    return static_cast<int>(meshes_.size()) - 1;
}

// Serves the first upload and later replacements alike. It refills the same buffers, so the vertex
// array that refers to them stays valid, and it takes the index count and the surface flags from
// the new data.
void SceneRenderer::updateMesh(GpuMesh& mesh, const engine::MeshData& data) {
    // The faces are laid out anew because the shader's flat outputs hold one value a triangle,
    // taken from its last corner: corners shared between faces could not carry a normal for each.
    const FlatFaces flat = layOutFlatFaces(data);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(flat.vertices.size() * sizeof(engine::MeshVertex)),
                 flat.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.normalBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.normals.size() * sizeof(Vector3)),
                 flat.normals.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(flat.indices.size() * sizeof(uint32_t)),
                 flat.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(flat.indices.size());
    mesh.emissive = data.emissive;
    mesh.worldTexture = data.worldTextureSpace;
    mesh.doubleSided = data.doubleSided;
}

// Finds the uploaded mesh for a name from the world's resources, uploading it on first use.
// Returns -1 when there is no resource system or no mesh of that name; collectVisible then skips
// the object.
int SceneRenderer::contentMesh(const engine::World& world, const std::string& name) {
    const auto* resources = world.findSystem<engine::RenderResources>();
    const engine::MeshData* data = resources ? resources->mesh(name) : nullptr;
    if (data == nullptr) return -1;
    const uint64_t revision = resources->meshRevision(name);
    const auto it = contentMeshes_.find(name);
    if (it != contentMeshes_.end()) {
        GpuMesh& mesh = meshes_[static_cast<size_t>(it->second)];
        // Geometry is sent again only when its revision changed, and it keeps its index, so
        // buckets that refer to the mesh stay right.
        if (mesh.revision != revision) {
            // Binding an index buffer writes to whichever vertex array is bound. Without this,
            // updateMesh could give this mesh's indices to the vertex array used last.
            glBindVertexArray(0);
            updateMesh(mesh, *data);
            mesh.revision = revision;
        }
        return it->second;
    }
    GpuMesh mesh;
    mesh.revision = revision;
    const int index = uploadMesh(*data, mesh);
    streamable_.push_back(nullptr);  // content may replace its geometry: always instanced
    contentMeshes_[name] = index;
    return index;
}

// Files one instance under the pass its mesh, texture and tint call for. Returns null when the
// mesh went into a stream instead; otherwise the callers use the bucket at once, before another
// add can grow buckets_.
SceneRenderer::Bucket* SceneRenderer::add(int mesh, GLuint textureId, bool blend,
                                          const Instance& instance, float key) {
    const GpuMesh& gpu = meshes_[static_cast<size_t>(mesh)];
    Pass pass = Pass::OPAQUE;
    // The order of the tests matters: an additive mesh stays additive however transparent its
    // tint, and a shadow mesh is a shadow whatever blend says. Both levels of the shadow mesh
    // count.
    if (gpu.additive) {
        pass = Pass::ADDITIVE;
    } else if (mesh == library_.shadowMesh(0) || mesh == library_.shadowMesh(1)) {
        pass = Pass::SHADOW;
    } else if (blend || instance.tint.w < 0.999f) {
        pass = Pass::BLEND;
    }
    if (pass == Pass::OPAQUE && textureId == 0) {
        // The faces are placed and lit here with eye_ and light_, so both must be set before.
        // Stream 0 is for meshes drawn with back faces culled, stream 1 for double-sided ones.
        if (const engine::MeshData* small = streamable_[static_cast<size_t>(mesh)]) {
            appendLitFaces(*small, instance.model, instance.tint, gpu.doubleSided, eye_, light_,
                           streams_[gpu.doubleSided ? 1 : 0].vertices);
            return nullptr;
        }
    }
    // The pass takes the low two bits, the texture name the next 32 and the mesh index those
    // above: mesh 3 with texture 5 gives (3 << 34) + 20 plus the pass.
    const uint64_t key64 = (static_cast<uint64_t>(mesh) << 34) |
                           (static_cast<uint64_t>(textureId) << 2) | static_cast<uint64_t>(pass);
    // Buckets outlive the frame. The map holds indices, not pointers, so they stay valid as
    // buckets_ grows, but removing a bucket would break them.
    auto [it, inserted] = bucketIndex_.try_emplace(key64, buckets_.size());
    if (inserted) buckets_.push_back({mesh, textureId, pass, {}, key});
    Bucket& bucket = buckets_[it->second];
    // Objects arrive nearest first within a round, so the first instance put into an empty bucket
    // has the smallest key.
    if (bucket.instances.empty()) bucket.nearest = key;
    bucket.instances.push_back(instance);
    return &bucket;
}

void SceneRenderer::drawStreams() {
    // The streamed vertices are already in the world and lit: the instance attributes read as
    // the identity and white.
    glBindVertexArray(streamVao_);
    glVertexAttrib4f(4, 1.0f, 0.0f, 0.0f, 0.0f);
    glVertexAttrib4f(5, 0.0f, 1.0f, 0.0f, 0.0f);
    glVertexAttrib4f(6, 0.0f, 0.0f, 1.0f, 0.0f);
    glVertexAttrib4f(7, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(8, 1.0f, 1.0f, 1.0f, 1.0f);
    // Lighting is already in the vertex colours, and a lit program would apply it twice.
    if (current_ != UNLIT) {
        shadings_[UNLIT].program->use();
        current_ = UNLIT;
    }
    // Each list replaces the buffer's storage, so the second upload does not have to wait for the
    // first draw to finish reading.
    for (size_t i = 0; i < streams_.size(); ++i) {
        const Stream& s = streams_[i];
        if (s.vertices.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, streamVertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(s.vertices.size() * sizeof(engine::MeshVertex)),
                     s.vertices.data(), GL_STREAM_DRAW);
        // Stream 1 holds the double-sided faces; culling goes back on afterwards because the
        // passes that follow expect it.
        if (i == 1) glDisable(GL_CULL_FACE);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size()));
        if (i == 1) glEnable(GL_CULL_FACE);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int64_t>(s.vertices.size() / 3);
    }
}

// Fills visible_ with the objects whose bounding sphere touches the view, nearest first. It reads
// planes_ and eye_, which render must have set for this frame.
void SceneRenderer::collectVisible(engine::World& world) {
    const auto* scene = world.findSystem<engine::RenderScene>();
    const auto* resources = world.findSystem<engine::RenderResources>();
    visible_.clear();
    for (engine::MeshRenderer* renderer : scene->renderers()) {
        if (renderer->mesh.empty()) continue;
        const Matrix4 toWorld = renderer->gameObject().transform().localToWorldMatrix();
        const Vector3 position(toWorld[3]);
        Visible entry;
        entry.renderer = renderer;
        entry.toWorld = toWorld;
        // The library is asked first, so a library model hides a content mesh of the same name.
        entry.model = library_.find(renderer->mesh);
        float radius = 0.0f;
        if (entry.model != nullptr) {
            radius = entry.model->boundingRadius;
            entry.ground = isGround(*entry.model);
        } else {
            entry.contentMesh = contentMesh(world, renderer->mesh);
            if (entry.contentMesh < 0) continue;
            // The lookup cannot be null here: contentMesh returned an index, so the resources hold
            // this mesh.
            radius = resources->mesh(renderer->mesh)->boundingRadius;
            entry.ground = meshes_[static_cast<size_t>(entry.contentMesh)].worldTexture;
        }
        // The sphere is centred on the object's origin, so the radius has to reach from there to
        // the farthest point of the model.
        radius *= maxScale(toWorld);
        if (!sphereVisible(planes_, position, radius)) continue;
        // The distance to the sphere's far side, which sends large things behind small ones: a
        // radius of 1 at distance 12 gives 13 and goes before a radius of 40 at distance 10, which
        // gives 50.
        entry.key = glm::length(position - eye_) + radius;
        visible_.push_back(entry);
    }
    // A stable sort keeps the scene's order among equal keys, so such objects do not swap places
    // from frame to frame.
    std::stable_sort(visible_.begin(), visible_.end(),
                     [](const Visible& a, const Visible& b) { return a.key < b.key; });
}

// A model is ground when some part of it, in the default pose, is textured by world position. The
// answer is remembered by the model's address. The test overwrites parts_, so it must not run
// while another pose in there is still needed.
bool SceneRenderer::isGround(const art::Model& model) {
    const auto known = groundModels_.find(&model);
    if (known != groundModels_.end()) return known->second;
    parts_.clear();
    model.pose(art::PoseInput{}, parts_);
    const bool ground =
        std::any_of(parts_.begin(), parts_.end(), [this](const art::PartInstance& part) {
            return meshes_[static_cast<size_t>(part.mesh)].worldTexture;
        });
    groundModels_.emplace(&model, ground);
    return ground;
}

// Places one visible object: its parts and what it holds, or its content mesh, and then its blob
// shadow. It only collects; nothing is drawn until orderAndUpload has run.
void SceneRenderer::addObject(engine::World& world, const Visible& visible, const PoseReader& poses,
                              float clock) {
    engine::MeshRenderer* renderer = visible.renderer;
    const engine::GameObject& object = renderer->gameObject();
    const Matrix4& toWorld = visible.toWorld;
    const Vector3 position(toWorld[3]);
    const float scale = maxScale(toWorld);
    const Vector4 colour = renderer->material.color;
    const bool blend = colour.w < 0.999f;
    const GLuint overrideTexture = textures_.get(world, renderer->material.mainTexture);
    const float key = visible.key;
    if (const art::Model* model = visible.model) {
        art::PoseInput pose = poses.read(object, clock);
        // A model of radius 1 gets 1/10 = 0.1 at ten units and keeps its detail; at twenty it gets
        // 0.05, below the limit, and takes level 1. The floor of 0.01 avoids a division by zero at
        // the eye.
        const float apparent =
            model->standingRadius * scale / std::max(0.01f, glm::length(position - eye_));
        pose.lod = apparent < LOD_APPARENT_SIZE ? 1 : 0;
        parts_.clear();
        model->pose(pose, parts_);
        const bool outlined = renderer->mesh == art::SURVIVOR;
        // Held parts join the same list, so they take the object's matrix, tint and outline like
        // its own.
        if (!renderer->heldMesh.empty())
            art::addHeldParts(*model, library_.find(renderer->heldMesh), pose, parts_);
        for (const art::PartInstance& part : parts_) {
            const GpuMesh& gpu = meshes_[static_cast<size_t>(part.mesh)];
            // A material texture replaces those of the model's parts, except on additive ones,
            // which keep their own.
            const bool overridden = overrideTexture != 0 && !gpu.additive;
            GLuint tex = overridden ? overrideTexture : textures_.get(world, gpu.texture);
            const std::string_view groundName =
                overridden ? std::string_view(renderer->material.mainTexture)
                           : std::string_view(gpu.texture);
            // World-textured parts swap the plain tile for the ground texture made under the same
            // name, provided the tile was found.
            if (gpu.worldTexture && tex != 0) tex = textures_.ground(world, groundName);
            Bucket* bucket =
                add(part.mesh, tex, blend, {toWorld * part.local, part.tint * colour}, key);
            // groundLevel depends on this frame's view and is worked out anew each time. The
            // brightness is that of the last ground placed, and render chooses the rim from it.
            if (gpu.worldTexture && tex != 0 && bucket != nullptr) {
                bucket->groundLevel = groundLevel(world, groundName);
                groundBrightness_ = groundBrightness(world, groundName);
            }
            // The outline repeats the part's mesh and matrix, so it follows the pose exactly.
            // These entries are uploaded and drawn after all buckets.
            if (outlined) silhouette_.push_back({part.mesh, {toWorld * part.local, SILHOUETTE_COLOR}});
        }
        if (model->shadowRadius > 0.0f) {
            // The shadow shrinks and fades as the object rises: at height 0 lift is 1, at height 2
            // it is 0.5 and the radius is 0.6 + 0.4 * 0.5 = 0.8 of the full one. From 3.2 up it
            // stays at 0.2.
            const float lift = std::clamp(1.0f - position.y / 4.0f, 0.2f, 1.0f);
            const float r = model->shadowRadius * scale * (0.6f + 0.4f * lift);
            // The shadow lies at a fixed height of 0.03, whatever the object's own, just above a
            // floor at 0 so that the two do not share a plane.
            Matrix4 shadow = glm::translate(Matrix4(1.0f), Vector3{position.x, 0.03f, position.z});
            shadow = glm::scale(shadow, Vector3{r, 1.0f, r});
            add(library_.shadowMesh(pose.lod), 0, true,
                {shadow, Vector4{1.0f, 1.0f, 1.0f, lift * colour.w}}, key);
        }
        return;
    }
    const auto* resources = world.findSystem<engine::RenderResources>();
    // Present for the same reason as in collectVisible: the entry only exists because the mesh was
    // found this frame.
    const engine::MeshData* data = resources->mesh(renderer->mesh);
    const bool worldTexture = meshes_[static_cast<size_t>(visible.contentMesh)].worldTexture;
    const GLuint tex =
        worldTexture ? textures_.ground(world, renderer->material.mainTexture) : overrideTexture;
    Bucket* bucket = add(visible.contentMesh, tex, blend, {toWorld, colour}, key);
    if (worldTexture && tex != 0 && bucket != nullptr) {
        bucket->groundLevel = groundLevel(world, renderer->material.mainTexture);
        groundBrightness_ = groundBrightness(world, renderer->material.mainTexture);
    }
    // Shadows of content meshes keep their size and darkness at any height, unlike those of
    // models.
    if (data->shadowRadius > 0.0f) {
        const float r = data->shadowRadius * scale;
        const Matrix4 shadow =
            glm::translate(Matrix4(1.0f), Vector3{position.x, 0.03f, position.z});
        add(library_.shadowMesh(), 0, true,
            {glm::scale(shadow, Vector3{r, 1.0f, r}), Vector4{1.0f}}, key);
    }
}

// Draws one frame, seen through the given camera or else the scene's main one. Returns true only
// if something was in view; without a camera or valid shaders it returns false with the target
// already cleared.
bool SceneRenderer::render(engine::World& world, int width, int height, const PoseReader& poses,
                           const engine::Camera* through) {
    // At least one pixel each way, so the aspect ratio never divides by zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    stats_ = {};
    glViewport(0, 0, width_, height_);
    glClearColor(0.05f, 0.045f, 0.07f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto* scene = world.findSystem<engine::RenderScene>();
    const engine::Camera* camera = through ? through : scene ? scene->mainCamera() : nullptr;
    if (camera == nullptr || !valid()) return false;

    // The world is left-handed (+z forward on screen, +x right); OpenGL's eye space looks down
    // -z, so the view mirrors z and front faces wind clockwise on screen.
    const engine::Transform& eye = camera->transform();
    const Vector3 eyePosition = eye.position();
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), eyePosition) * glm::mat4_cast(eye.rotation());
    // A point five units ahead has z = 5 in the camera's space, and the mirroring makes it -5,
    // where the projection expects it. Only position and rotation are used, so a scaled camera
    // does not change the picture.
    const Matrix4 view =
        glm::scale(Matrix4(1.0f), Vector3{1.0f, 1.0f, -1.0f}) * glm::inverse(cameraToWorld);
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    // Holding the angle between 1 and 179 degrees keeps its tangent positive and finite.
    const Matrix4 projection =
        glm::perspective(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), aspect,
                         std::max(0.001f, camera->nearClipPlane),
                         std::max(camera->nearClipPlane + 0.01f, camera->farClipPlane));
    // What is set from here to the planes is read by culling, level of detail, lighting and the
    // ground level, so it must come before the first object is collected.
    viewProjection_ = projection * view;
    eye_ = eyePosition;
    tanHalfFov_ = std::tan(glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)) * 0.5f);
    frustumPlanes(viewProjection_, planes_);

    // Only the instances go; the buckets stay, because bucketIndex_ still points at them and their
    // memory can be used again.
    for (Bucket& bucket : buckets_)
        bucket.instances.clear();
    for (Stream& st : streams_)
        st.vertices.clear();
    silhouette_.clear();
    collectVisible(world);
    const float clock = static_cast<float>(world.time());
    // The ground goes first and on its own: the software renderer's threads fill it while this
    // thread poses, places and sends everything else. It is found before the limbs are lit,
    // which take their rim from it.
    for (const Visible& visible : visible_) {
        if (visible.ground) addObject(world, visible, poses, clock);
    }
    // When no ground is in view, groundBrightness_ keeps its earlier value and the rim does not
    // change.
    light_.rim = groundBrightness_ > LIGHT_GROUND ? DARK_RIM : PALE_RIM;
    // Uniform values belong to a program, so each variant needs its own copy. The loop waits until
    // the first round has found the rim.
    for (const Shading& shading : shadings_) {
        shading.program->use();
        glUniformMatrix4fv(shading.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
        glUniform3f(shading.lightDirection, TO_LIGHT.x, TO_LIGHT.y, TO_LIGHT.z);
        glUniform3f(shading.eye, eyePosition.x, eyePosition.y, eyePosition.z);
        glUniform3f(shading.lightColor, LIGHT_COLOR.x, LIGHT_COLOR.y, LIGHT_COLOR.z);
        glUniform3f(shading.sky, SKY.x, SKY.y, SKY.z);
        glUniform3f(shading.ground, GROUND_AMBIENT.x, GROUND_AMBIENT.y, GROUND_AMBIENT.z);
        glUniform1i(shading.texture, 0);
        glUniform4f(shading.rim, light_.rim.x, light_.rim.y, light_.rim.z, light_.rim.w);
    }
    // The loop above switched programs without noting it; -1 matches no shading, so the next draw
    // selects its program for certain.
    current_ = -1;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    GLsizeiptr offset = 0;
    // The outlines are left out of this upload: they are drawn only at the very end, from the
    // second one.
    orderAndUpload(false);
    drawPass(Pass::OPAQUE, offset);
    if (!order_.empty()) {
        glFlush();  // the renderer's threads start on what is drawn so far
        // Without this the second round would draw the ground again. Ground shadows and blended
        // parts keep their instances, since only the opaque pass has been drawn so far.
        for (const size_t i : order_) {
            if (buckets_[i].pass == Pass::OPAQUE) buckets_[i].instances.clear();  // drawn
        }
    }

    for (const Visible& visible : visible_) {
        if (!visible.ground) addObject(world, visible, poses, clock);
    }
    stats_.objects = static_cast<int>(visible_.size());
    // This replaces the instance data of the first round, so the offset starts again from 0.
    orderAndUpload(true);
    offset = 0;
    // Streams take nothing from the instance buffer, so the offset does not move here.
    drawStreams();
    drawPass(Pass::OPAQUE, offset);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still tested against depth but do not write it, so they cannot hide
    // one another or count as cover for the silhouette.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadows toward the eye in depth only, so they win over the ground
    // right beneath them without flickering.
    glPolygonOffset(-1.0f, -4.0f);
    drawPass(Pass::SHADOW, offset);
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawPass(Pass::BLEND, offset);
    // Additive parts add their colour times their alpha to what is there, so the order among them
    // makes no difference.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawPass(Pass::ADDITIVE, offset);
    // Last, because it compares with the depth of everything opaque, and because its instances lie
    // after those of all buckets.
    drawSilhouette(offset);
    // glClear obeys the depth mask: left off, the next frame could not clear its depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glFlush();  // the threads fill the scene while the effects and the interface are sent
    return stats_.objects > 0;
}

// Lists the buckets that hold instances in drawing order and copies the instances in that same
// order to the card. It must run again after objects are added, before they are drawn.
void SceneRenderer::orderAndUpload(bool silhouette) {
    // Pass after pass; opaque buckets nearest first.
    order_.clear();
    for (const Pass pass : {Pass::OPAQUE, Pass::SHADOW, Pass::BLEND, Pass::ADDITIVE}) {
        const size_t first = order_.size();
        for (size_t i = 0; i < buckets_.size(); ++i) {
            if (buckets_[i].pass == pass && !buckets_[i].instances.empty()) order_.push_back(i);
        }
        if (pass == Pass::OPAQUE) {
            // Near buckets first lets the depth test drop covered pixels before they are shaded.
            std::stable_sort(
                order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end(),
                [this](size_t a, size_t b) { return buckets_[a].nearest < buckets_[b].nearest; });
        }
    }
    // One upload, bucket after bucket in the order they are drawn, into fresh storage: what
    // was drawn from the old is already taken.
    upload_.clear();
    for (const size_t i : order_)
        upload_.insert(upload_.end(), buckets_[i].instances.begin(), buckets_[i].instances.end());
    // One instance a part, behind the last bucket, where the offset stands when drawSilhouette is
    // called.
    if (silhouette) {
        for (const Outlined& part : silhouette_)
            upload_.push_back(part.instance);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance));
    // The buffer never shrinks and at least doubles when it grows: from 1000 bytes, a need of 1200
    // makes it 2000 and a need of 2500 makes it 2500. The number of new sizes stays small as
    // scenes fill up.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
    }
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, upload_.data());
}

// Points a mesh's instance attributes at the byte where its instances begin. The draw calls used
// here count instances from 0, so moving the pointers is what selects a bucket's share of the
// buffer.
void SceneRenderer::bindInstances(const GpuMesh& mesh, GLsizeiptr offset) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    // A matrix attribute is four vectors in a row. They are read from bytes 0, 16, 32 and 48 of an
    // Instance, so the model matrix has to remain its first member.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(
                                  offset + static_cast<GLsizeiptr>(column * sizeof(Vector4))));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(
                              offset + static_cast<GLsizeiptr>(offsetof(Instance, tint))));
}

// Draws the survivor's shape where something covers it. Expects offset to have passed all buckets
// and leaves the depth test as the other draws need it.
void SceneRenderer::drawSilhouette(GLsizeiptr& offset) {
    // Blending is on and depth writes off; only what lies behind the nearest surface is drawn.
    if (silhouette_.empty()) return;
    shadings_[SILHOUETTE].program->use();
    current_ = SILHOUETTE;
    // Turned round, the test passes only behind what is already drawn. A part 0.3 behind a wall
    // ends up in front of it after the 0.5 lift and is not drawn; one 2 units behind still is.
    glDepthFunc(GL_GREATER);
    // The additive pass left another blend function set.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Outlined& part : silhouette_) {
        const GpuMesh& mesh = meshes_[static_cast<size_t>(part.mesh)];
        bindInstances(mesh, offset);
        if (mesh.doubleSided) glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        if (mesh.doubleSided) glEnable(GL_CULL_FACE);
        offset += static_cast<GLsizeiptr>(sizeof(Instance));
        ++stats_.drawCalls;
        stats_.triangles += mesh.indexCount / 3;
    }
    glDepthFunc(GL_LEQUAL);
}

// Mean luminance of a tile under the scene's light, worked out once for each name and then
// remembered. A missing or empty tile gives 0, which leads to the pale rim.
float SceneRenderer::groundBrightness(const engine::World& world, std::string_view texture) {
    const auto known = groundBrightnesses_.find(std::string(texture));
    if (known != groundBrightnesses_.end()) return known->second;
    const engine::TextureData* tile =
        world.findSystem<engine::RenderResources>()->texture(texture);
    double sum = 0.0;
    size_t texels = 0;
    if (tile != nullptr) {
        // Four bytes a texel, with alpha left out; the bound i + 3 keeps an incomplete last texel
        // from being read.
        for (size_t i = 0; i + 3 < tile->rgba.size(); i += 4, ++texels) {
            sum += 0.2126 * tile->rgba[i] + 0.7152 * tile->rgba[i + 1] + 0.0722 * tile->rgba[i + 2];
        }
    }
    // As lit from straight above.
    const float lit = glm::dot(SKY + LIGHT_COLOR * std::max(TO_LIGHT.y, 0.0f),
                               Vector3{0.2126f, 0.7152f, 0.0722f});
    // The light comes to about 1.2, so a tile averaging 0.5 gives about 0.6 and takes the dark
    // rim, while one averaging 0.3 gives about 0.36 and takes the pale one.
    const float brightness =
        texels > 0 ? static_cast<float>(sum / (255.0 * static_cast<double>(texels))) * lit : 0.0f;
    groundBrightnesses_.emplace(std::string(texture), brightness);
    return brightness;
}

// Draws the buckets of one pass, each with a single call. The offset moves only past buckets drawn
// here, so the passes must be called in the order orderAndUpload laid them out, with none left out
// between two that hold instances.
void SceneRenderer::drawPass(Pass pass, GLsizeiptr& offset) {
    for (const size_t index : order_) {
        const Bucket& bucket = buckets_[index];
        if (bucket.pass != pass) continue;
        const GpuMesh& mesh = meshes_[static_cast<size_t>(bucket.mesh)];
        bindInstances(mesh, offset);
        const bool textured = bucket.texture != 0;
        // The first match wins: a shadow is always drawn as one, and a world-textured mesh without
        // a texture falls back to plain emissive or lit shading.
        const int shading = pass == Pass::SHADOW            ? SHADOW
                            : mesh.worldTexture && textured ? GROUND
                            : mesh.emissive                 ? (textured ? UNLIT_TEXTURED : UNLIT)
                                                            : (textured ? LIT_TEXTURED : LIT);
        if (shading != current_) {
            shadings_[static_cast<size_t>(shading)].program->use();
            current_ = shading;
        }
        glBindTexture(GL_TEXTURE_2D, bucket.texture);
        // Comes after glBindTexture because it changes a setting of the texture that is bound.
        if (shading == GROUND) useGroundLevel(bucket.texture, bucket.groundLevel);
        if (mesh.doubleSided) glDisable(GL_CULL_FACE);
        const auto count = static_cast<GLsizei>(bucket.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        if (mesh.doubleSided) glEnable(GL_CULL_FACE);
        // A bound sampler would impose its filtering on the textures of later draws too.
        if (shading == GROUND) glBindSampler(0, 0);
        offset += static_cast<GLsizeiptr>(bucket.instances.size() * sizeof(Instance));
        ++stats_.drawCalls;
        stats_.instances += count;
        stats_.triangles += static_cast<int64_t>(mesh.indexCount / 3) * count;
    }
}

// Expects the texture bound on unit 0. A level of -1 takes the sampler away and resets the base
// level to 0, so the texture's own filtering applies to all its levels.
void SceneRenderer::useGroundLevel(GLuint texture, int level) {
    // One level read bilinearly costs a software renderer far less than choosing among levels
    // for every pixel; the sampler object holds that filtering for the ground's draw alone.
    glBindSampler(0, level >= 0 ? baseLevelSampler_ : 0);
    const int base = std::max(level, 0);
    // A texture not seen before gets an entry of 0, OpenGL's own default base level, so the
    // setting is sent only when it really changes.
    int& current = groundBaseLevels_[texture];
    if (current != base) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, base);
        current = base;
    }
}

// Picks the texture level the whole ground is read from, or -1 when no single one will do: the
// tile is missing or the view reaches the horizon.
int SceneRenderer::groundLevel(const engine::World& world, std::string_view texture) const {
    const engine::TextureData* tile =
        world.findSystem<engine::RenderResources>()->texture(texture);
    const float pixelsPerUnit = farGroundPixelsPerUnit();
    if (tile == nullptr || pixelsPerUnit <= 0.0f) return -1;
    // The smallest level whose texels are still about as dense as the far pixels.
    float texelsPerUnit = static_cast<float>(tile->width) * GROUND_TILES / GROUND_SPAN;
    int level = 0;
    // The tile's width over 8 is its density. A width of 256 gives 32 texels a unit; with 10
    // pixels a unit the limit is 8, so it halves to 16 and to 8, stops because 4 is too few, and
    // returns level 2. The count ends at 8.
    while (texelsPerUnit * 0.5f >= GROUND_SHARPNESS * pixelsPerUnit && level < 8) {
        texelsPerUnit *= 0.5f;
        ++level;
    }
    return level;
}

// Pixels a world unit covers at the farthest visible point of the ground, taken as the plane y =
// 0. Returns 0 when that point does not exist.
float SceneRenderer::farGroundPixelsPerUnit() const {
    // The rays through the top corners of the view meet the ground farthest from the eye.
    const Matrix4 toWorld = glm::inverse(viewProjection_);
    float farthest = 0.0f;
    for (const float x : {-1.0f, 1.0f}) {
        // Runs the projection backwards from the near and far ends of a corner ray; the results
        // must be divided by w to become world points.
        const Vector4 nearPoint = toWorld * Vector4{x, 1.0f, -1.0f, 1.0f};
        const Vector4 farPoint = toWorld * Vector4{x, 1.0f, 1.0f, 1.0f};
        const Vector3 from = Vector3(nearPoint) / nearPoint.w;
        const Vector3 direction = Vector3(farPoint) / farPoint.w - from;
        // A ray that is level or rising never meets the ground, and one starting at or below it
        // has no way down to go.
        if (direction.y >= -1e-6f || from.y <= 0.0f) return 0.0f;  // the horizon is in view
        // Stretches the ray to reach y = 0: from height 6 with a drop of 30 along its length, that
        // is a fifth of it.
        farthest = std::max(farthest, glm::length(direction * (from.y / -direction.y) + from - eye_));
    }
    return static_cast<float>(height_) / (2.0f * std::max(0.01f, farthest) * tanHalfFov_);
}

// Gives the pixel, counted from the top left, where a world point appeared in the last view
// rendered. Returns false and leaves pixel alone for points level with or behind the eye; points
// beyond the edges still return true, with pixels outside the picture.
bool SceneRenderer::worldToScreen(const Vector3& world, engine::Vector2& pixel) const {
    const Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
    if (clip.w <= 1e-6f) return false;
    const Vector3 ndc = Vector3(clip) / clip.w;
    // Clip space has y upward and pixels downward, hence the sign: at 1280 by 720 the centre (0,
    // 0) gives (640, 360) and the corner (-1, 1) gives (0, 0).
    pixel = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width_),
             (0.5f - ndc.y * 0.5f) * static_cast<float>(height_)};
    return true;
}

// The view is 2 * distance * tan(half the angle) units high at that distance. With 720 pixels, 60
// degrees and 20 units that is about 23.1 units, or 31 pixels each. Distances below 0.01 count as
// 0.01.
float SceneRenderer::pixelsPerUnitAt(const Vector3& world) const {
    const float distance = std::max(0.01f, glm::length(world - eye_));
    return static_cast<float>(height_) / (2.0f * distance * tanHalfFov_);
}

}  // namespace frontend
