#include "frontend/PoseReader.h"

#include <cstdint>

#include "engine/render/AnimationPose.h"

namespace frontend {

PoseInput PoseReader::read(const engine::GameObject& object, float clock) const {
    PoseInput pose;
    if (const auto* scripted = object.getComponent<engine::ScriptedPose>()) {
        const engine::AnimationPose state = scripted->pose();
        pose = PoseInput::classify(state.state, state.normalizedTime);
    }
    // Idle breathing and the like start at a different moment for every object.
    const auto address = reinterpret_cast<uintptr_t>(&object);
    pose.clock = clock + static_cast<float>((address >> 4) % 997u) * 0.01f;
    return pose;
}

}  // namespace frontend
