/*
 * Keeps meshes and textures by name, each stamped from one counter that both kinds share, so a
 * reader can compare revisions to see what was replaced.
 */
#include "engine/render/RenderResources.h"

#include <algorithm>

namespace engine {

void RenderResources::setMesh(const std::string& name, MeshData mesh) {
    // Incremented before use, so a stored entry never has revision 0, which means unknown. Setting
    // a mesh, a texture and the mesh again stamps 1, 2, 3.
    meshes_[name] = {std::move(mesh), ++revision_};
}

const MeshData* RenderResources::mesh(std::string_view name) const {
    const auto it = meshes_.find(name);
    // Points into the map: replacing the mesh overwrites the data behind this pointer.
    return it == meshes_.end() ? nullptr : &it->second.data;
}

uint64_t RenderResources::meshRevision(std::string_view name) const {
    const auto it = meshes_.find(name);
    return it == meshes_.end() ? 0 : it->second.revision;
}

void RenderResources::setTexture(const std::string& name, TextureData texture) {
    textures_[name] = {std::move(texture), ++revision_};
}

const TextureData* RenderResources::texture(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : &it->second.data;
}

uint64_t RenderResources::textureRevision(std::string_view name) const {
    const auto it = textures_.find(name);
    return it == textures_.end() ? 0 : it->second.revision;
}

std::vector<std::string> RenderResources::textureNames() const {
    std::vector<std::string> names;
    names.reserve(textures_.size());
    for (const auto& entry : textures_)
        names.push_back(entry.first);
    // The hash map's order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
