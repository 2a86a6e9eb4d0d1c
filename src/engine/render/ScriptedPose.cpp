/*
 * Advances a motion's normalised time by scaled frame time and leaves it unwrapped, so it can pass
 * 1.
 */
#include "engine/render/ScriptedPose.h"

#include "engine/World.h"

namespace engine {

void ScriptedPose::play(Motion newMotion, float passes) {
    motion = newMotion;
    normalizedTime = 0.0f;
    passesPerSecond = passes;
}

void ScriptedPose::update() {
    normalizedTime += static_cast<float>(world().deltaTime()) * passesPerSecond;
}

}  // namespace engine
