#pragma once
// What the renderer needs to pose an animated model: the animation state playing on the object
// and how far into it (normalised time, 1 per pass through the clip; looping states go beyond 1).
// The frontend reads it from the object's animation controller, or from a ScriptedPose.

#include <string_view>

namespace engine {

struct AnimationPose {
    std::string_view state;       // the state's name; the frontend reads it by keywords
    float normalizedTime = 0.0f;  // passes through the state's clip, >= 0
};

}  // namespace engine
