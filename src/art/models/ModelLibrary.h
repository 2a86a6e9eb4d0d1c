#pragma once
// Every model the game draws, built procedurally at start-up: the survivor and the weapons it
// holds, the spiders and monsters in their sizes, the nest, shots, pickups, the ground, plus
// the blob shadow and glow the renderer puts under and around things. Names are those of
// art/ArtNames.h.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "art/models/Rig.h"

namespace art {

class ModelLibrary {
  public:
    ModelLibrary();  // builds every model; a few milliseconds

    // --- Lookup ---
    const Model* find(std::string_view name) const;  // null when unknown
    const std::vector<PartMesh>& meshes() const { return meshes_; }
    std::vector<std::string> modelNames() const;

    // --- Meshes the renderer uses itself ---
    // A blob of radius 1 on the ground, its mesh reaching SHADOW_REACH of that radius (uv 0 to
    // 1 across the square of the reach): an octagon, and for blobs seen small the square, whose
    // two triangles cost less than the few pixels it adds.
    int shadowMesh(int lod = 0) const { return lod > 0 ? farShadowMesh_ : shadowMesh_; }

    // --- Building (used by the model makers) ---
    int addMesh(PartMesh mesh);
    void addModel(std::string name, Model model);

  private:
    std::vector<PartMesh> meshes_;
    std::unordered_map<std::string, Model> models_;
    int shadowMesh_ = -1, farShadowMesh_ = -1;
};

// The model makers, one file each.
void addSpiderModels(ModelLibrary& library);
void addMonsterModels(ModelLibrary& library);
void addHeldModels(ModelLibrary& library);  // the three weapons, held in the survivor's hands
void addSurvivorModel(ModelLibrary& library);
void addPropModels(ModelLibrary& library);  // nest, shot, coin, crystal, ammo box, ground, cube

// How far out a blob shadow is drawn, in its radius: past it the blob would darken by less
// than a sixteenth, over a fifth of its disc.
inline constexpr float SHADOW_REACH = 0.9f;

// Texture names of the renderer's own effects.
inline constexpr std::string_view TEXTURE_BLOB = "blobShadow";
inline constexpr std::string_view TEXTURE_GLOW = "glow";

}  // namespace art
