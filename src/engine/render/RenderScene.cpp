/*
 * Keeps both lists free of duplicates: cameras through a search that preserves their order,
 * renderers through a slot index stored in each one, which spares adding and removing a search.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderScene::addCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) {
        cameras_.push_back(camera);
    }
}

void RenderScene::removeCamera(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

void RenderScene::addRenderer(MeshRenderer* renderer) {
    if (renderer->sceneSlot_ != SIZE_MAX) return;
    renderer->sceneSlot_ = renderers_.size();
    renderers_.push_back(renderer);
}

void RenderScene::removeRenderer(MeshRenderer* renderer) {
    const size_t slot = renderer->sceneSlot_;
    if (slot >= renderers_.size() || renderers_[slot] != renderer) return;
    renderers_[slot] = renderers_.back();
    renderers_[slot]->sceneSlot_ = slot;
    renderers_.pop_back();
    // Reset last, because when the renderer is itself the final entry, the swap above has just
    // rewritten its slot.
    renderer->sceneSlot_ = SIZE_MAX;
}

}  // namespace engine
