#pragma once
// Named procedural resources of a world: meshes and textures (pictures for the interface are
// textures too). Content code fills it at start-up; the frontend uploads what it finds and
// uploads again whatever changed (each entry carries a revision).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

// One corner of a triangle, shared by the triangles that index it. Colours are multiplied with
// the material's colour and texture. There are no normals: every triangle is lit flat, by its
// own face, which gives the faceted look and lets neighbours share their corners.
struct MeshVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte
};

// An indexed triangle list; triangles wind counter-clockwise around their outward normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;   // three per triangle
    float boundingRadius = 1.0f;     // around the local origin, world units before scaling
    float shadowRadius = 0.0f;       // blob shadow under moving objects; 0: none
    bool emissive = false;           // drawn unlit, as a light of its own
    bool worldTextureSpace = false;  // the texture follows world x-z (ground), not the uv
    bool doubleSided = false;        // seen from both sides (flat, thin things)
    size_t triangleCount() const { return indices.size() / 3; }
};

// Pixels in rows from the top, RGBA8.
struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    bool repeat = true;         // wrap (tiling); false clamps at the edges
};

class RenderResources : public EngineSystem {
  public:
    static constexpr int ORDER = 1001;  // never stepped

    explicit RenderResources(World& world) { (void)world; }

    // --- Meshes ---
    void setMesh(const std::string& name, MeshData mesh);  // adds or replaces
    const MeshData* mesh(std::string_view name) const;     // null when unknown
    uint64_t meshRevision(std::string_view name) const;    // 0 when unknown

    // --- Textures and pictures ---
    void setTexture(const std::string& name, TextureData texture);  // adds or replaces
    const TextureData* texture(std::string_view name) const;        // null when unknown
    uint64_t textureRevision(std::string_view name) const;          // 0 when unknown
    std::vector<std::string> textureNames() const;                  // every one, sorted

  private:
    template <class T>
    struct Entry {
        T data;
        uint64_t revision = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Entry<MeshData>, Hash, std::equal_to<>> meshes_;
    std::unordered_map<std::string, Entry<TextureData>, Hash, std::equal_to<>> textures_;
    uint64_t revision_ = 0;
};

}  // namespace engine
