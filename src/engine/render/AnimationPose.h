#pragma once
// What the renderer needs to pose an animated model: the animation state playing on the object
// and how far into it (normalised time, 1 per pass through the clip; looping states go beyond 1).
//
// ScriptedPose sets it directly, for scenes without an animation controller (the render
// demo, tests); the frontend otherwise reads the object's animation controller.

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

struct AnimationPose {
    std::string_view state;       // the state's name; the frontend reads it by keywords
    float normalizedTime = 0.0f;  // passes through the state's clip, >= 0
};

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
