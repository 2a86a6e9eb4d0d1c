#pragma once
// The base of every scenario, the script of one game: survival mode, the tutorial or one
// mission of an episode. The game controller runs startScenario once after resetting the game;
// a scenario's timed routines are its own (they run on the controller and end with the
// scenario: when its game finishes, is left or replaced), and it makes every enemy and nest
// through its enemyCreator, under the playfield.

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "progress/GameLevel.h"

namespace engine {
class GameObject;
}
class ScenarioHost;
class ScenarioEnemyCreator;

class GameScenario : public std::enable_shared_from_this<GameScenario> {
  public:
    // The playing area on the ground plane: x from 52 to 112 (first component), z from -32 to
    // 32 (second component).
    static inline const engine::Vector2 environmentMinPos{52.0f, -32.0f};
    static inline const engine::Vector2 environmentMaxPos{112.0f, 32.0f};

    // Stores the values and makes the scenario's spawner; places nothing on the playfield,
    // which has not been cleared yet when a scenario is made.
    GameScenario(ScenarioHost* controller, engine::GameObject* game, engine::GameObject* player,
                 progress::GameLevel level, int levelPart);
    virtual ~GameScenario();
    GameScenario(const GameScenario&) = delete;
    GameScenario& operator=(const GameScenario&) = delete;

    // --- Members ---
    engine::GameObject* game;    // the playfield root
    engine::GameObject* player;  // the survivor
    ScenarioHost* controller;    // the running game; its component runs the scenario's routines
    progress::GameLevel level;
    int levelPart;  // mission within the level; 0 in survival
    std::unique_ptr<ScenarioEnemyCreator> enemyCreator;

    // --- Start-up ---
    // Game speed 0.7, survivor reset, afterScenarioInit, then the best-scores popup or the
    // scenario's own steps.
    void startScenario();
    void setPlayerState();
    virtual void afterScenarioInit() {}
    void showLastScoresInTheBeginningAndStartScenario();
    // The scenario's own flow; called exactly once per game.
    virtual void startScenarioSpecificSteps() = 0;

    // --- Routines ---
    // Starts one of the scenario's timed routines (at once, up to its first wait). It may use
    // the scenario freely: every routine ends in endScenario, before the scenario can go.
    engine::RoutineHandle startRoutine(engine::Routine routine);
    // Ends every routine the scenario started. The game calls it when the game finishes, is left
    // or is replaced by the next one; nothing of the scenario runs after it.
    void endScenario();
    bool hasEnded() const { return ended; }

  private:
    std::vector<engine::RoutineHandle> routines;
    bool ended = false;
};
