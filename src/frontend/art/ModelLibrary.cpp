/*
 * Fills a collection of meshes and named models in its constructor and then answers lookups in it.
 * Meshes are kept in a list and known by their index, models in a map under their name.
 */
#include "frontend/art/ModelLibrary.h"

#include <algorithm>

#include "frontend/art/MeshBuilder.h"

namespace frontend {

ModelLibrary::ModelLibrary() {
    MeshBuilder b;
    b.groundQuad(1.0f, 0.0f);
    PartMesh shadow{b.build(), std::string(TEXTURE_BLOB), false};
    shadow.data.emissive = true;
    shadowMesh_ = addMesh(std::move(shadow));
    addSpiderModels(*this);
    addMonsterModels(*this);
    addSurvivorModel(*this);
    addPropModels(*this);
}

const Model* ModelLibrary::find(std::string_view name) const {
    const auto it = models_.find(std::string(name));
    // An unknown name gives null, so callers must check.
    return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::modelNames() const {
    std::vector<std::string> names;
    for (const auto& entry : models_)
        names.push_back(entry.first);
    // Sorting makes the result independent of the map's own order.
    std::sort(names.begin(), names.end());
    return names;
}

int ModelLibrary::addMesh(PartMesh mesh) {
    meshes_.push_back(std::move(mesh));
    // Meshes are appended, so indices handed out earlier stay valid.
    return static_cast<int>(meshes_.size()) - 1;
}

void ModelLibrary::addModel(std::string name, Model model) {
    // A second model under the same name replaces the first.
    models_[std::move(name)] = std::move(model);
}

}  // namespace frontend
