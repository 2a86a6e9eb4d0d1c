#pragma once
// A pose set directly, for scenes without an animation controller (the render demo, tests): a
// motion and its normalised time, advanced by scaled time.

#include "engine/Component.h"
#include "engine/render/AnimationPose.h"

namespace engine {

class ScriptedPose : public ComponentT<ScriptedPose> {
  public:
    // --- Data ---
    Motion motion = Motion::IDLE;
    float normalizedTime = 0.0f;
    float passesPerSecond = 1.0f;  // how fast normalizedTime grows in scaled time

    // Switches to `newMotion` from its start.
    void play(Motion newMotion, float passes = 1.0f);
    AnimationPose pose() const { return {motion, normalizedTime}; }

    void update() override;
};

}  // namespace engine
