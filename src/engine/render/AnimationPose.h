#pragma once
// What the renderer needs to pose an animated model: the motion the object shows and how far
// into it (normalised time, 1 per pass through the clip; looping states go beyond 1). The
// frontend reads it from the object's animator, or from a ScriptedPose.

#include "engine/animation/Motion.h"

namespace engine {

struct AnimationPose {
    Motion motion = Motion::IDLE;
    float normalizedTime = 0.0f;  // passes through the state's clip, >= 0
};

}  // namespace engine
