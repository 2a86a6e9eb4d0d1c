#pragma once
// Reads the animation state of a scene object for the renderer: the motion its animator's
// current state declares and that state's normalised time, else its scripted pose, else idle.

#include "art/models/Rig.h"
#include "engine/GameObject.h"

namespace frontend {

class PoseReader {
  public:
    virtual ~PoseReader() = default;
    // The pose of `object` at `clock` seconds of game time.
    virtual art::PoseInput read(const engine::GameObject& object, float clock) const;
};

}  // namespace frontend
