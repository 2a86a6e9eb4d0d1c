#pragma once
// Reads the animation state of a scene object for the renderer: its animation controller's
// current state and clip (by keywords, see PoseInput::classify) and normalised time, else its
// scripted pose, else idle.

#include "engine/GameObject.h"
#include "frontend/art/Rig.h"

namespace frontend {

class PoseReader {
  public:
    virtual ~PoseReader() = default;
    // The pose of `object` at `clock` seconds of game time.
    virtual PoseInput read(const engine::GameObject& object, float clock) const;
};

}  // namespace frontend
