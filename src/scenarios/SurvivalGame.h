#pragma once
// Survival mode: endless nests until the survivor dies.

#include "scenarios/GameScenario.h"

class SurvivalGame : public GameScenario {
public:
    SurvivalGame(GameController* controller, engine::GameObject* game, engine::GameObject* player)
        : GameScenario(controller, game, player, GameLevel::SURVIVAL, 0) {}

    void startScenarioSpecificSteps() override {}
};
