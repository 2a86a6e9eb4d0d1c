#pragma once
// What an animation state shows, in words every model understands. Content declares one on
// each animator state (and on a ScriptedPose); the renderer poses the model from it and never
// reads state or clip names. A model poses the nearest motion it has: one that falls only one
// way falls that way for every fall.

#include <cstdint>

namespace engine {

enum class Motion : uint8_t {
    IDLE,           // standing, breathing; anything without a motion of its own
    MOVE_FORWARD,   // walking or running toward the facing
    MOVE_BACKWARD,  // moving away from the facing while still facing it
    MOVE_LEFT,      // stepping sideways to its own left, facing forward
    MOVE_RIGHT,     // stepping sideways to its own right, facing forward
    ATTACK,         // a strike at what is in front
    DIE,            // falling dead the model's own way (backward where it has several falls)
    DIE_BACKWARD,
    DIE_FORWARD,
    DIE_LEFT,
    DIE_RIGHT,
};

}  // namespace engine
