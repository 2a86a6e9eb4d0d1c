#pragma once
// Survival mode: endless nests until the survivor dies.

#include "scenarios/GameScenario.h"

class SurvivalGame : public GameScenario {
public:
    SurvivalGame(GameController* gameController, engine::GameObject* gameRoot,
                 engine::GameObject* survivor)
        : GameScenario(gameController, gameRoot, survivor, GameLevel::SURVIVAL, 0) {}

    void startScenarioSpecificSteps() override {}
};
