/*
 * Lists the renderer with its world's RenderScene while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void MeshRenderer::onEnable() {
    world().system<RenderScene>().addRenderer(this);
}

void MeshRenderer::onDisable() {
    // Looked up without requiring it: a world without a RenderScene is left alone.
    if (RenderScene* scene = world().findSystem<RenderScene>()) scene->removeRenderer(this);
}

}  // namespace engine
