#pragma once
// A coin: the survivor walking into it adds one to the game's gold.

#include "engine/World.h"

namespace engine {
class Collider;
}
class GameReports;

class CoinController : public engine::ComponentT<CoinController> {
  public:
    GameReports* gameController = nullptr;  // on the object tagged "GameController"

    // Finds the game controller.
    void awake() override;
    // The survivor: one gold, then the pickup leaves with its sound.
    void onTriggerEnter(engine::Collider& other) override;
};
