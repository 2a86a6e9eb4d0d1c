/*
 * Fills the library on construction and answers lookups by name. Meshes sit in a list and are
 * known by their index, which the parts put out by a model's pose function carry. Adding a model
 * runs that function at once to measure the model, so its meshes have to be in the list first.
 */
#include "art/models/ModelLibrary.h"

#include <algorithm>

#include "art/models/MeshBuilder.h"

namespace art {

ModelLibrary::ModelLibrary() {
    // One builder serves both shadow meshes, as build() leaves it empty.
    MeshBuilder b;
    // An octagon around the blob's reach: a third fewer pixels to blend than the square around
    // the whole blob.
    b.groundDisc(SHADOW_REACH, 8, 0.0f);
    PartMesh shadow{b.build(), std::string(TEXTURE_BLOB), false};
    shadow.data.emissive = true;
    shadowMesh_ = addMesh(std::move(shadow));
    b.groundQuad(SHADOW_REACH, 0.0f);
    PartMesh farShadow{b.build(), std::string(TEXTURE_BLOB), false};
    farShadow.data.emissive = true;
    farShadowMesh_ = addMesh(std::move(farShadow));
    addSpiderModels(*this);
    addMonsterModels(*this);
    addHeldModels(*this);
    addSurvivorModel(*this);
    addPropModels(*this);
}

// Null for an unknown name; otherwise a pointer to the library's own entry, not a copy.
const Model* ModelLibrary::find(std::string_view name) const {
    const auto it = models_.find(std::string(name));
    return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelLibrary::modelNames() const {
    std::vector<std::string> names;
    for (const auto& entry : models_)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

int ModelLibrary::addMesh(PartMesh mesh) {
    meshes_.push_back(std::move(mesh));
    return static_cast<int>(meshes_.size()) - 1;
}

// Takes 41 samples of each of the four actions, 164 poses in all. The pose function must be set;
// the grip is optional. A name already in use has its model replaced.
void ModelLibrary::addModel(std::string name, Model model) {
    // The culling sphere holds every pose: sampled over each motion, with a margin for the
    // moments between the samples.
    float radius = 0.0f, standing = 0.0f;
    std::vector<PartInstance> parts;
    for (const auto action : {PoseInput::Action::IDLE, PoseInput::Action::MOVE,
                              PoseInput::Action::ATTACK, PoseInput::Action::DEATH}) {
        for (int step = 0; step <= 40; ++step) {
            PoseInput pose;
            pose.action = action;
            // Time runs from 0 to 2 in steps of 0.05, the clock from 0 to 6, and the variant
            // cycles through 1 to 4: step 7 gives 0.35, 1.05 and 4.
            pose.time = static_cast<float>(step) / 20.0f;
            pose.clock = pose.time * 3.0f;
            pose.variant = 1 + step % 4;
            parts.clear();
            model.pose(pose, parts);
            for (const PartInstance& part : parts) {
                for (const auto& v : meshes_[static_cast<size_t>(part.mesh)].data.vertices) {
                    const glm::vec4 p = part.local * glm::vec4(v.position, 1.0f);
                    radius = std::max(radius, glm::length(engine::Vector3(p)));
                    // Copies the running maximum, so IDLE has to stay first in the list of
                    // actions; after another action it would include that one's reach too.
                    if (action == PoseInput::Action::IDLE) standing = radius;
                }
            }
            if (model.grip) {
                // Room for whatever the hands hold, as far as the grip's scale carries it.
                const engine::Matrix4 grip = model.grip(pose);
                // The longest of the three axis columns, so an uneven scale is covered in its
                // largest direction.
                const float scale = std::max({glm::length(engine::Vector3(grip[0])),
                                              glm::length(engine::Vector3(grip[1])),
                                              glm::length(engine::Vector3(grip[2]))});
                radius =
                    std::max(radius, glm::length(engine::Vector3(grip[3])) + HELD_REACH * scale);
            }
        }
    }
    model.boundingRadius = radius * 1.1f;
    model.standingRadius = standing;
    models_[std::move(name)] = std::move(model);
}

}  // namespace art
