#pragma once
// What the renderer draws: the active cameras and mesh renderers of a world, kept as dense
// lists by the components themselves when they become active and enabled or stop being so.

#include <vector>

#include "engine/World.h"

namespace engine {

class Camera;
class MeshRenderer;

class RenderScene : public EngineSystem {
  public:
    static constexpr int ORDER = 1000;  // never stepped; the order only places it among systems

    explicit RenderScene(World& world) { (void)world; }

    // --- Queries ---
    // The camera the scene is drawn through: the first one enabled still active; null if none.
    Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    // Every active and enabled renderer, in no particular order.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

    // --- Registration (called by the components) ---
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);  // keeps the order of the others
    void addRenderer(MeshRenderer* renderer);
    void removeRenderer(MeshRenderer* renderer);  // swap-remove

  private:
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
