#include "scenarios/GameLevelDescription.h"

#include "engine/Log.h"
#include "scenarios/GameScenario.h"

std::shared_ptr<GameScenario> GameLevelDescription::getGameScenarioForLevel(
    GameLevel level, int part, GameController* controller, engine::GameObject* game,
    engine::GameObject* player) {
    (void)controller;
    (void)game;
    (void)player;
    // The campaign's missions join this catalogue with their scenario classes.
    engine::Log::write("GameLevelDescription - no scenario for level " +
                       std::to_string(static_cast<int>(level)) + " part " + std::to_string(part));
    return nullptr;
}

std::string GameLevelDescription::getLevelName(GameLevel level) {
    switch (level) {
        case GameLevel::EPISODE1:
            return "Tutorial";
        case GameLevel::EPISODE2:
            return "Warming Up";
        case GameLevel::EPISODE3:
            return "Enemy Lands";
        case GameLevel::EPISODE4:
            return "Chaos Risen";
        case GameLevel::EPISODE5:
            return "Mass Destruction";
        case GameLevel::EPISODE6:
            return "New Specie";
        case GameLevel::EPISODE7:
            return "Mutation";
        case GameLevel::EPISODE8:
            return "Giant Hell";
        case GameLevel::EPISODE9:
            return "Fire Storm";
        case GameLevel::EPISODE10:
            return "Armageddon";
        default:
            return "None";
    }
}
