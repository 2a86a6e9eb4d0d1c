/*
 * Picks one entry of a list of texture names at random and writes it into the material of the mesh
 * renderer on the same object.
 */
#include "map/GroundTextureLoader.h"

#include "engine/render/MeshRenderer.h"

void GroundTextureLoader::loadGroundTexture() {
    auto* renderer = gameObject().getComponent<engine::MeshRenderer>();
    // With an empty list there is no valid index to draw, so the ground keeps its texture.
    if (renderer == nullptr || textures.empty()) return;
    const int index = world().random().range(0, static_cast<int>(textures.size()));
    renderer->material.mainTexture = textures[static_cast<size_t>(index)];
}
