#pragma once
// A waypoint of the ship's routes on the episode map: the route of episode E runs through the
// waypoints of group E, in their order below the path holder, from the previous planet to E's.

#include "engine/World.h"
#include "progress/GameLevel.h"

class PathInfo : public engine::ComponentT<PathInfo> {
  public:
    progress::GameLevel pathGroup = progress::GameLevel::EPISODE1;

    engine::Transform& getTransform() { return gameObject().transform(); }
};
