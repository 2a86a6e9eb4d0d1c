/*
 * Renders a paused camera's view once, copies it from the frame buffer into a texture, and draws
 * that copy until the camera or the size changes.
 */
#include "frontend/FrozenScene.h"

namespace frontend {

FrozenScene::~FrozenScene() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool FrozenScene::capture(engine::World& world, SceneRenderer& renderer, const PoseReader& poses,
                          const engine::Camera& camera, int width, int height) {
    // A view that showed nothing is remembered too, so its false comes back without another
    // render.
    if (camera_ == &camera && width_ == width && height_ == height) return drewScene_;
    camera_ = &camera;
    width_ = width;
    height_ = height;
    drewScene_ = renderer.render(world, width, height, poses, &camera);
    if (!drewScene_) return false;
    if (texture_ == 0) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, texture_);
    }
    // Reads the frame buffer as the render left it, so nothing else may draw there in between;
    // each call also gives the texture the new size.
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 0, 0, width, height, 0);
    return true;
}

void FrozenScene::draw(OverlayRenderer& overlay) const {
    if (!drewScene_ || texture_ == 0) return;
    // The frame buffer's rows run bottom up, the overlay's top down.
    overlay.rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_),
                 {1.0f, 1.0f, 1.0f, 1.0f}, texture_, {0.0f, 1.0f, 1.0f, 0.0f});
}

}  // namespace frontend
