#pragma once
// Reads the animation state of a scene object for the renderer: the object's scripted pose
// when it has one, else idle. The game's animation controller plugs in here.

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
