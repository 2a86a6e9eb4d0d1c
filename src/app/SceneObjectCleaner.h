#pragma once
// Marks a playfield object that must not outlive the game: clearing the playfield destroys
// every object that carries one.

#include "engine/World.h"

class SceneObjectCleaner : public engine::ComponentT<SceneObjectCleaner> {
  public:
    // Destroys the scene object that carries this marker (at the end of the frame).
    void DestroyObject();
};
