#pragma once
// A scenario for trying out the spawner: one small spider that drops an UZI ammo box when
// killed. The level catalogue never makes it.

#include "scenarios/GameScenario.h"

class DebugGame : public GameScenario {
  public:
    DebugGame(ScenarioHost* gameController, engine::GameObject* gameRoot,
              engine::GameObject* survivor)
        : GameScenario(gameController, gameRoot, survivor, progress::GameLevel::SURVIVAL, 0) {}

    void startScenarioSpecificSteps() override;
};
