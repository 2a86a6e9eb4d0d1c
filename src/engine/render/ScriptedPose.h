#pragma once
// A pose set directly, for scenes without an animation controller (the render demo, tests): a
// state name and its normalised time, advanced by scaled time.

#include <string>

#include "engine/Component.h"
#include "engine/render/AnimationPose.h"

namespace engine {

class ScriptedPose : public ComponentT<ScriptedPose> {
  public:
    // --- Data ---
    std::string state = "idle";
    float normalizedTime = 0.0f;
    float passesPerSecond = 1.0f;  // how fast normalizedTime grows in scaled time

    // Switches to `newState` from its start.
    void play(std::string newState, float passes = 1.0f);
    AnimationPose pose() const { return {state, normalizedTime}; }

    void update() override;
};

}  // namespace engine
