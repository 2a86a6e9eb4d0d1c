#include "engine/render/ScriptedPose.h"

#include "engine/World.h"

namespace engine {

void ScriptedPose::play(std::string newState, float passes) {
    state = std::move(newState);
    normalizedTime = 0.0f;
    passesPerSecond = passes;
}

void ScriptedPose::update() {
    normalizedTime += static_cast<float>(world().deltaTime()) * passesPerSecond;
}

}  // namespace engine
