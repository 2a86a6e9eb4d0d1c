#pragma once
// Draws a world's scene through its main camera with OpenGL 3.3: one directional light and a
// sky/ground ambient, mesh parts drawn with instanced indexed draws grouped by mesh and texture
// (the tiny limb parts placed and lit on the CPU and drawn in one batch instead), blob shadows
// under moving things, additive halos for glowing things. Objects outside the view are skipped
// and small-looking ones use fewer triangles. The ground is drawn first and sent off on its own,
// so that a software renderer's threads fill it while the rest of the frame is posed and sent;
// opaque things then go nearest first. Lit models are outlined against the ground by a rim (dark
// on a light ground, pale on a dark one), and the survivor shows through whatever covers it as
// a flat pale shape.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/models/ModelLibrary.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/PoseReader.h"
#include "frontend/TextureCache.h"
#include "frontend/gl/GlProgram.h"
#include "frontend/gl/LitFaces.h"

namespace engine {
class Camera;
}

namespace frontend {

class SceneRenderer {
  public:
    struct Stats {
        int objects = 0;  // renderers drawn after culling
        int drawCalls = 0;
        int instances = 0;
        int64_t triangles = 0;
    };

    // Needs a current OpenGL 3.3 core context; uploads the library's meshes.
    SceneRenderer(const art::ModelLibrary& library, TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool valid() const { return shadings_.back().program && shadings_.back().program->valid(); }

    // Clears the viewport and draws the scene; false when nothing was drawn (no camera, or
    // nothing in its view): the picture is then the clear colour. `through` draws through that
    // camera, switched on or not, instead of the scene's main camera.
    bool render(engine::World& world, int width, int height, const PoseReader& poses,
                const engine::Camera* through = nullptr);

    // --- The last frame ---
    const Stats& stats() const { return stats_; }
    // World to window pixels (origin top left) through the last frame's camera; false behind it.
    bool worldToScreen(const engine::Vector3& world, engine::Vector2& pixel) const;
    // Window pixels that one world unit spans at a point, seen face on.
    float pixelsPerUnitAt(const engine::Vector3& world) const;
    const engine::Matrix4& viewProjection() const { return viewProjection_; }

  private:
    struct GpuMesh {
        GLuint vao = 0, vertexBuffer = 0, normalBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        bool emissive = false, additive = false, worldTexture = false, doubleSided = false;
        std::string texture;
        uint64_t revision = 0;
    };
    struct Instance {
        engine::Matrix4 model;
        engine::Vector4 tint;
    };
    enum class Pass : uint8_t { OPAQUE, SHADOW, BLEND, ADDITIVE };
    struct Bucket {
        int mesh = 0;
        GLuint texture = 0;
        Pass pass = Pass::OPAQUE;
        std::vector<Instance> instances;
        float nearest = 0.0f;  // the depth key of its first (nearest) instance this frame
        int groundLevel = -1;  // the ground's: its texture's level to read, or -1 for all
    };
    // An object in view, with the key that orders the frame nearest first: its distance from
    // the eye plus its size, so that a wide object behind small ones comes after them.
    struct Visible {
        engine::MeshRenderer* renderer = nullptr;
        const art::Model* model = nullptr;
        int contentMesh = -1;
        engine::Matrix4 toWorld{1.0f};
        float key = 0.0f;
        bool ground = false;  // drawn before everything else
    };

    int uploadMesh(const engine::MeshData& data, GpuMesh mesh);
    void updateMesh(GpuMesh& mesh, const engine::MeshData& data);
    int contentMesh(const engine::World& world, const std::string& name);
    void collectVisible(engine::World& world);
    // Whether the model has a part textured in world space (a ground); worked out once a model.
    bool isGround(const art::Model& model);
    void addObject(engine::World& world, const Visible& visible, const PoseReader& poses,
                   float clock);
    // The bucket the instance went into; null when it was streamed.
    Bucket* add(int mesh, GLuint texture, bool blend, const Instance& instance, float key);
    // Window pixels a world unit of the ground spans where the view sees it farthest; 0 when
    // the view reaches the horizon.
    float farGroundPixelsPerUnit() const;
    // The level of the ground texture of `texture` that this frame's view reads, -1 for the
    // texture's own choice among its levels.
    int groundLevel(const engine::World& world, std::string_view texture) const;
    void useGroundLevel(GLuint texture, int level);
    // Orders the buckets with instances into order_ and uploads their instances (and the
    // survivor's outlined parts when `silhouette`) from offset 0.
    void orderAndUpload(bool silhouette);
    void drawPass(Pass pass, GLsizeiptr& offset);
    // Points the instance attributes of `mesh`'s vertex array at the frame's instances from
    // `offset` bytes on.
    void bindInstances(const GpuMesh& mesh, GLsizeiptr offset);
    // The survivor's parts where something covers them, in one flat colour.
    void drawSilhouette(GLsizeiptr& offset);
    // Mean luminance of a ground texture as lit, 0 to about 1.3; worked out once a texture.
    float groundBrightness(const engine::World& world, std::string_view texture);

    const art::ModelLibrary& library_;
    // The kinds of surface, each with its own program.
    enum ShadingKind {
        LIT,
        LIT_TEXTURED,
        UNLIT,
        UNLIT_TEXTURED,
        GROUND,
        SHADOW,
        SILHOUETTE,
        SHADING_COUNT
    };
    struct Shading {
        std::unique_ptr<GlProgram> program;
        GLint viewProjection = -1, lightDirection = -1, lightColor = -1, sky = -1, ground = -1,
              eye = -1, texture = -1, rim = -1;
    };
    std::array<Shading, SHADING_COUNT> shadings_;
    int current_ = -1;  // the program in use while drawing
    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, int> contentMeshes_;
    TextureCache& textures_;
    GLuint instanceBuffer_ = 0;
    GLuint baseLevelSampler_ = 0;  // bilinear from the base level only, repeating
    std::unordered_map<GLuint, int> groundBaseLevels_;  // per ground texture, as last set
    GLsizeiptr instanceCapacity_ = 0;

    // Small limb meshes are placed and lit on the CPU, three corners of their own per triangle
    // coloured by its face, and drawn unlit in one go per kind (single- or double-sided):
    // hundreds of tiny instances, and lighting every pixel, cost a software renderer far more.
    static constexpr size_t STREAM_MAX_VERTICES = LIT_FACES_MAX_VERTICES;
    struct Stream {
        std::vector<engine::MeshVertex> vertices;  // world positions, lit colours
    };
    std::array<Stream, 2> streams_;                    // single-sided, double-sided
    std::vector<const engine::MeshData*> streamable_;  // per mesh: its geometry, or null
    GLuint streamVao_ = 0, streamVertexBuffer_ = 0;
    void drawStreams();

    struct Outlined {
        int mesh = 0;
        Instance instance;
    };
    std::vector<Outlined> silhouette_;  // the survivor's parts this frame
    std::unordered_map<std::string, float> groundBrightnesses_;
    std::unordered_map<const art::Model*, bool> groundModels_;
    float groundBrightness_ = 0.0f;  // of the last ground drawn
    SceneLight light_;               // with this frame's rim

    std::vector<Bucket> buckets_;
    std::unordered_map<uint64_t, size_t> bucketIndex_;
    std::vector<size_t> order_;  // bucket indices in drawing order, pass after pass
    std::vector<Visible> visible_;
    std::array<engine::Vector4, 6> planes_{};  // the view volume's, inward
    std::vector<art::PartInstance> parts_;
    std::vector<Instance> upload_;
    engine::Matrix4 viewProjection_{1.0f};
    engine::Vector3 eye_{0.0f};
    float tanHalfFov_ = 0.577f;
    int width_ = 1, height_ = 1;
    Stats stats_;
};

}  // namespace frontend
