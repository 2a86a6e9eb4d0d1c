/*
 * Starts a scenario and owns the list of its routines until it ends. Start-up may stop at the
 * best-scores popup, in which case the scenario's own steps begin from the popup's callback after
 * startScenario has returned. The ended flag links both halves: it blocks that callback and
 * refuses new routines.
 */
#include "scenarios/GameScenario.h"

#include <string>

#include "core/PopupService.h"
#include "engine/Component.h"
#include "player/PlayerController.h"
#include "player/PlayerHealth.h"
#include "progress/GameData.h"
#include "scenarios/ScenarioEnemyCreator.h"
#include "scenarios/ScenarioHost.h"

namespace {
constexpr float SCENARIO_GAME_SPEED = 0.7f;
}

GameScenario::GameScenario(ScenarioHost* gameController, engine::GameObject* gameRoot,
                           engine::GameObject* survivor, progress::GameLevel gameLevel, int part)
    : game(gameRoot),
      player(survivor),
      controller(gameController),
      level(gameLevel),
      levelPart(part),
      enemyCreator(std::make_unique<ScenarioEnemyCreator>(gameRoot, survivor)) {}

// Defined here because the header only forward-declares ScenarioEnemyCreator, and unique_ptr needs
// the complete type to delete it.
GameScenario::~GameScenario() = default;

void GameScenario::startScenario() {
    controller->setSpeed(SCENARIO_GAME_SPEED);
    setPlayerState();
    afterScenarioInit();
    showLastScoresInTheBeginningAndStartScenario();
}

void GameScenario::setPlayerState() {
    player->getComponent<PlayerController>()->initializePlayer();
    player->getComponent<PlayerHealth>()->initializeHealth();
}

void GameScenario::showLastScoresInTheBeginningAndStartScenario() {
    const progress::LevelBestScore* best =
        progress::GameData::loadedGame->achievements->getLevelBestScore(level, levelPart);
    // Without a record, or with a recorded time of zero, there is no score to show and the steps
    // begin at once.
    if (best == nullptr || best->time <= 0) {
        startScenarioSpecificSteps();
        return;
    }
    const std::string text =
        "Your best scores in this mission: \nScore: " + std::to_string(best->score) +
        "\nTime: " + std::to_string(best->time) +
        " seconds\nNumber of Kills: " + std::to_string(best->numOfKill) + "\nAccuracy: %" +
        std::to_string(static_cast<int>(best->accuracy * 100.0f)) + "\nLets do it better!!!";
    // The popup may outlive this game: a scenario dropped meanwhile starts nothing.
    std::weak_ptr<GameScenario> self = weak_from_this();
    if (PopupService::Instance == nullptr) {
        startScenarioSpecificSteps();
        return;
    }
    PopupService::Instance->showInformationMessage(text, [self] {
        if (auto scenario = self.lock(); scenario && !scenario->hasEnded()) {
            scenario->startScenarioSpecificSteps();
        }
    });
}

engine::RoutineHandle GameScenario::startRoutine(engine::Routine routine) {
    if (ended) return {};
    // Finished handles are dropped on each start, so the list does not grow throughout a long
    // game.
    std::erase_if(routines, [](const engine::RoutineHandle& h) { return !h.running(); });
    engine::RoutineHandle handle = controller->routineOwner().startRoutine(std::move(routine));
    // A routine with no wait may be over already, and then there is nothing to keep for
    // endScenario.
    if (handle.running()) routines.push_back(handle);
    return handle;
}

void GameScenario::endScenario() {
    // Set before the routines are stopped, so startRoutine refuses new ones from here on.
    ended = true;
    engine::Component& owner = controller->routineOwner();
    for (const engine::RoutineHandle& handle : routines)
        owner.stopRoutine(handle);
    routines.clear();
}
