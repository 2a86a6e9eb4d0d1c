#pragma once
// The picture of a paused game. The pause switches the game's camera off; the window draws the
// frozen game once through that camera when the pause begins (or the window's size changes) and
// then shows the picture from a texture under the menus, so a paused game costs a copy a frame,
// not a scene.

#include <epoxy/gl.h>

#include "engine/World.h"
#include "frontend/OverlayRenderer.h"
#include "frontend/PoseReader.h"
#include "frontend/SceneRenderer.h"

namespace engine {
class Camera;
}

namespace frontend {

class FrozenScene {
  public:
    FrozenScene() = default;
    ~FrozenScene();
    FrozenScene(const FrozenScene&) = delete;
    FrozenScene& operator=(const FrozenScene&) = delete;

    // Draws the paused game seen by `camera` into the picture when it is not yet there, and
    // leaves it in the frame buffer; false when the scene shows nothing. Call before
    // overlay.begin().
    bool capture(engine::World& world, SceneRenderer& renderer, const PoseReader& poses,
                 const engine::Camera& camera, int width, int height);
    // Puts the picture on the overlay, over the whole window.
    void draw(OverlayRenderer& overlay) const;
    // The game goes on or ended: the next pause draws afresh.
    void forget() { camera_ = nullptr; }

  private:
    GLuint texture_ = 0;
    const engine::Camera* camera_ = nullptr;  // whose picture the texture holds
    int width_ = 0, height_ = 0;
    bool drewScene_ = false;
};

}  // namespace frontend
