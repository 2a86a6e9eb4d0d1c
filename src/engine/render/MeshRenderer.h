#pragma once
// Draws a named mesh resource at its object's transform, with a material. Inert without a
// window: the frontend reads the active renderers through RenderScene.
//
// The mesh name is either a plain mesh of RenderResources or a model the frontend knows by
// name, which it poses from the motion of the object's animation state.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshRenderer : public ComponentT<MeshRenderer> {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::string meshName, Material look = {})
        : mesh(std::move(meshName)), material(std::move(look)) {}
    // A copy (instantiate) takes the data, never the place in the render list.
    MeshRenderer(const MeshRenderer& other)
        : ComponentT<MeshRenderer>(other),
          mesh(other.mesh),
          material(other.material),
          heldMesh(other.heldMesh) {}

    // --- Data ---
    std::string mesh;      // resource name; empty or unknown: nothing is drawn
    Material material;     // this renderer's own copy
    std::string heldMesh;  // a still model drawn in the model's hands, moving with them; empty:
                           // none, and models without hands hold nothing

    void onEnable() override;
    void onDisable() override;

  private:
    friend class RenderScene;
    size_t sceneSlot_ = SIZE_MAX;  // index in RenderScene's list while registered
};

}  // namespace engine
