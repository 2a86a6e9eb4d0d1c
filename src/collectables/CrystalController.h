#pragma once
// A crystal: the survivor walking into it adds one to the game's crystals.

#include "engine/World.h"

namespace engine {
class Collider;
}
class GameReports;

class CrystalController : public engine::ComponentT<CrystalController> {
  public:
    GameReports* gameController = nullptr;  // on the object tagged "GameController"

    // Finds the game controller.
    void awake() override;
    // The survivor: one crystal, then the pickup leaves with its sound.
    void onTriggerEnter(engine::Collider& other) override;
};
