/*
 * Turns an object's animation components into the pose input the models take, and shifts the clock
 * by an amount tied to the object's address.
 */
#include "frontend/PoseReader.h"

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/render/ScriptedPose.h"

namespace frontend {

art::PoseInput PoseReader::read(const engine::GameObject& object, float clock) const {
    art::PoseInput pose;
    // A negative state index counts as no animator, so the scripted pose gets its turn.
    if (const auto* animator = object.getComponent<engine::Animator>();
        animator != nullptr && animator->stateIndex() >= 0) {
        pose = art::PoseInput::of(animator->currentMotion(),
                                  static_cast<float>(animator->normalizedTime()));
    } else if (const auto* scripted = object.getComponent<engine::ScriptedPose>()) {
        const engine::AnimationPose state = scripted->pose();
        pose = art::PoseInput::of(state.motion, state.normalizedTime);
    }
    // Idle breathing and the like start at a different moment for every object.
    const auto address = reinterpret_cast<uintptr_t>(&object);
    // The remainder of 997 steps of 0.01 adds between 0 and 9.96 seconds.
    pose.clock = clock + static_cast<float>((address >> 4) % 997u) * 0.01f;
    return pose;
}

}  // namespace frontend
